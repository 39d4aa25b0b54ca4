/*
 * Builds the HTML the phone is shown: foldable lists of rows, the detail pages, the week calendar,
 * the team and session pages, and the form that creates or changes an event. A renderer reads its
 * rows through Ouvrir or Ligne on the server's connection, escapes stored values with TexteHtml or
 * ValeurUrl, and joins them to fixed markup in which Q1Q and Q2Q stand for the single and double
 * quote. Detail pages copy what they need from their row and close it before RendreEnteteSociete
 * adds the company and its contacts beneath. FormRemote's single instance is the shared state: its
 * session identifier goes into the links, and the company page and the event form also change it.
 */
#include "remote/ModPagesWeb.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/ReglagesInstallation.h"
#include "core/TraitementChaines.h"
#include "remote/EcriturePage.h"
#include "remote/FormRemote.h"
#include "remote/LectureDates.h"
#include "remote/LectureEvenements.h"
#include "remote/ModFonctionnel.h"
#include "remote/ModSysteme.h"

#include <QCollator>
#include <QDir>
#include <QRegularExpression>
#include <sodium.h>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <array>
#include <optional>

namespace remote {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kSeparateur = QStringLiteral("<tr><td colspan=2><hr size=1 color=#E0E0E0></td></tr>");
const QString kAvisLimite =
    QStringLiteral("<tr><td></td><td><font face=arial>Résultat limité aux 15 premières occurrences</td><tr>");
// Shared by the company, message and event lists and by the team page. The finance list has its
// own limit of 5, and the contact list has none beyond what its statement sets.
constexpr int kLimiteLignes = 15;

// Holds the replacement draw in a function-local static, so it exists whenever it is first asked
// for. While it is empty, TirerBloc falls back on the random generator.
std::function<int()>& Tirage() {
  static std::function<int()> tirage;
  return tirage;
}

// Gives 0 to 49, put behind a block's name to make its id, such as "LEvt17". Lists of the same
// kind on one page can then fold separately, as long as the draws differ.
int TirerBloc() {
  if (Tirage()) return Tirage()();
  return int(QRandomGenerator::global()->bounded(50));
}

// Read from the shared state at each call, so a link carries the identifier in force when it is
// written.
const QString& Id() { return FormRemote::Instance().IDSession; }

// The rows of the statement on the server's connection; nullopt when the
// database cannot be read (the block is then left out).
std::optional<Enregistrements> Ouvrir(const RequetePage& requete) {
  // A missing connection and a statement that would not open give the same nullopt. A statement
  // that finds no row is not a failure: it comes back open and already at its end, which is why
  // callers test EstFin as well.
  const std::shared_ptr<Base> base = BaseDuServeur();
  if (!base) return std::nullopt;
  Enregistrements lignes = base->OuvrirEnregistrements(requete.sql, requete.valeurs);
  if (!lignes.EstOuvert()) return std::nullopt;
  return lignes;
}

QString H(const QString& valeur) { return TexteHtml(valeur); }

// The heading picture and the opening of a list block.
QString OuvertureBloc(const QString& image, const QString& bloc, bool deplie) {
  // The picture's click passes the block's name to the page's Afficher script, and the div carries
  // that same name as its id; folding depends on the two being equal. The div and the table are
  // left open here, and kFermetureBloc closes them.
  return QStringLiteral("<img src=") + image + QStringLiteral(" width=290 onClick=Q2QAfficher(Q1Q") + bloc +
         QStringLiteral("Q1Q)Q2Q>") + kCRLF + QStringLiteral("<div id=Q2Q") + bloc +
         (deplie ? QStringLiteral("Q2Q style=Q2Qdisplay:block;Q2Q>") : QStringLiteral("Q2Q style=Q2Qdisplay:none;Q2Q>")) +
         kCRLF + QStringLiteral("<table width=100% cellspacing=5 cellpadding=3>") + kCRLF;
}

// The title is the caller's markup (it may hold the relay's quote markers);
// a value it quotes is escaped by the caller.
QString LigneTitre(const QString& titre) {
  // Spans two columns because a list row has two cells, the picture and the text.
  return QStringLiteral("<tr><td colspan=2 bgcolor=#C3D9EA><font size=2 face=arial>") + titre +
         QStringLiteral("</font></td></tr>") + kCRLF;
}

// Closes, in this order, the table and the div that OuvertureBloc left open; whoever writes the
// one has to write the other.
const QString kFermetureBloc = QStringLiteral("</table>") + kCRLF + QStringLiteral("</div><br><br>") + kCRLF;

// The opening of a row's text cell: a touch asks the relay for the record.
void EcrireCelluleLien(EcriturePage& page, const QString& debut, Litterale code, qint64 num) {
  // The start text ends at "page=", so the session identifier must come first, then the request
  // code with the row's number stuck to it: "reqsoc" and 12 give "&Societe=reqsoc12". The Q1QQ2Q
  // that follows closes the two quotes the start text opened.
  page.Texte(debut);
  page.Texte(Id());
  page.Litteral(u"&Societe=");
  page.Litteral(code);
  page.Nombre(num);
  page.Litteral(u"Q1QQ2Q onMouseOver=Q2QbgColor=Q1Q#FFEEDDQ1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#FFFFFFQ1Q;Q2Q>");
}
// The same cell as EcrireCelluleLien makes, returned as a text for the lists built by
// concatenation, with the hover colour chosen by the caller.
QString CelluleLien(const QString& debut, const QString& code, qint64 num, const QString& survol) {
  return debut + Id() + QStringLiteral("&Societe=") + code + QString::number(num) +
         QStringLiteral("Q1QQ2Q onMouseOver=Q2QbgColor=Q1Q") + survol +
         QStringLiteral("Q1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#FFFFFFQ1Q;Q2Q>");
}
// Both starts leave two quotes open, the attribute's Q2Q and the script's Q1Q inside it. Whatever
// is appended has to end with Q1QQ2Q, the inner one closed first.
const QString kLienHref = QStringLiteral("<td bgcolor=#FFFFFF onClick=Q2Qparent.location.href=Q1Qdnlclimain.php?page=");
const QString kLienContact = QStringLiteral("<td bgcolor=#ffffff onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=");

// A telephone number as the call links carry it: the display form without
// its blanks.
QString NumeroLien(const QString& numero) {
  // A national number displayed as "01 23 45 67 89" becomes "0123456789".
  QString lien = FormaterNumero(numero, 5);
  lien.remove(u' ');
  return lien;
}

// "tel:", "mailto:", "sms:" links around a picture, the value quoted and
// encoded.
QString Lien(const QString& schema, const QString& valeur) {
  // Writes only the opening tag; the caller adds the picture or the text and then the closing tag.
  return QStringLiteral("<a href=Q2Q") + schema + ValeurUrl(valeur) + QStringLiteral("Q2Q>");
}
template <typename Valeur>
void EcrireLien(EcriturePage& page, Litterale schema, Valeur valeur) {
  // The same opening tag as Lien, written straight into the page. The value may be UTF-16 or the
  // engine's UTF-8 bytes, since the writer's Url is called with either.
  page.Litteral(u"<a href=Q2Q");
  page.Litteral(schema);
  page.Url(valeur);
  page.Litteral(u"Q2Q>");
}

// A stored "YYYY-MM-DD HH:MM:SS" (the time optional), read by hand: the
// pages read many dates, and neither the date parser nor the local time zone
// is needed to show them. The text is anything indexed by position that
// gives UTF-16 units (a QStringView, or bytes known to be ASCII).
struct JourHeure {
  QDate jour;
  QTime heure;
};

// Needs at least ten units with "-" at positions 4 and 7. The time is read only when nineteen
// units are there and a blank follows the date, so "2024-03-05 14:30" gives the 5th of March at
// midnight. Whatever follows the nineteenth unit is ignored.
template <typename Unite>
std::optional<JourHeure> LireJourHeure(qsizetype taille, Unite unite) {
  const auto nombre = [&](qsizetype debut, qsizetype longueur) {
    int valeur = 0;
    for (qsizetype i = debut; i < debut + longueur; ++i) {
      const char16_t c = unite(i);
      // The -1 for a character that is not a digit is a value no month, day, hour, minute or
      // second accepts, so the validity test below then rejects the whole text.
      if (c < u'0' || c > u'9') return -1;
      valeur = valeur * 10 + (c - u'0');
    }
    return valeur;
  };
  // The length is tested first, because the two positions after it may only be read once ten units
  // are known to be there.
  if (taille < 10 || unite(4) != u'-' || unite(7) != u'-') return std::nullopt;
  const QDate jour(nombre(0, 4), nombre(5, 2), nombre(8, 2));
  QTime heure(0, 0);
  // A time that is present but impossible rejects the date as well, rather than turning into
  // midnight: "2024-03-05 25:00:00" gives nullopt.
  if (taille >= 19 && unite(10) == u' ') heure = QTime(nombre(11, 2), nombre(14, 2), nombre(17, 2));
  if (!jour.isValid() || !heure.isValid()) return std::nullopt;
  return JourHeure{jour, heure};
}

std::optional<JourHeure> LireJourHeure(QStringView stocke) {
  return LireJourHeure(stocke.size(), [&](qsizetype i) { return stocke.at(i).unicode(); });
}

// The same reading straight from the engine's UTF-8, without a text: when
// the part a date is read from (its first 19 bytes) is plain ASCII, its
// bytes are its characters; otherwise the bytes are decoded first.
std::optional<JourHeure> LireJourHeure(QByteArrayView octets) {
  // The reader never looks past position 18, so checking the first 19 bytes is enough; an accent
  // further on does not force a decoding.
  const qsizetype lus = std::min<qsizetype>(octets.size(), 19);
  for (qsizetype i = 0; i < lus; ++i) {
    // From the first byte of 0x80 or more, byte positions and character positions part, so the
    // text is decoded and read by the UTF-16 overload instead.
    if (static_cast<unsigned char>(octets[i]) >= 0x80) return LireJourHeure(QString::fromUtf8(octets));
  }
  return LireJourHeure(octets.size(), [&](qsizetype i) { return char16_t(octets[i]); });
}

// As a wall-clock value.
QDateTime LireInstant(QStringView stocke) {
  // UTC is only a label here and nothing is converted. It keeps an hour skipped by a clock change
  // valid and lets two values be compared as they are written.
  const std::optional<JourHeure> lu = LireJourHeure(stocke);
  return lu ? QDateTime(lu->jour, lu->heure, Qt::UTC) : QDateTime();
}

// Now, as a wall-clock value comparable with LireInstant's.
QDateTime Maintenant() {
  const QDateTime maintenant = Horloge::Maintenant();
  // The local date and time are relabelled, not converted: 14:30 on the server's clock stays
  // 14:30. Calling toUTC instead would shift it against the stored dates.
  return QDateTime(maintenant.date(), maintenant.time(), Qt::UTC);
}

// The navigation pictures that end the detail pages: back and home.
QString PiedPage(const QString& retour = QStringLiteral("history.back()")) {
  // The text given goes inside the onClick attribute as script, so a quote in it has to be written
  // as a marker.
  return QStringLiteral("<HR><img src=ret.png width=60 onClick=Q2Q") + retour +
         QStringLiteral("Q2Q>&nbsp;<a href=dnlclimain.php?page=") + Id() +
         QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60></a>");
}

}  // namespace

// Escapes a value for use as page text or inside a Q2Q attribute. The apostrophe passes unchanged;
// ValeurChamp deals with it for the form's fields.
QString TexteHtml(const QString& valeur) {
  QString sortie;
  sortie.reserve(valeur.size() + 8);
  for (const QChar c : valeur) {
    switch (c.unicode()) {
      case u'&': sortie += QLatin1String("&amp;"); break;
      case u'<': sortie += QLatin1String("&lt;"); break;
      case u'>': sortie += QLatin1String("&gt;"); break;
      case u'"': sortie += QLatin1String("&quot;"); break;
      // Keeps a stored value from forming a quote marker: "Q2Q" in a name comes out as
      // "&#81;2&#81;", which the phone displays as "Q2Q" without ending the attribute it stands
      // in.
      case u'Q': sortie += QLatin1String("&#81;"); break;
      default: sortie += c;
    }
  }
  return sortie;
}

// Goes through the page writer's own Url, so an address built as a text is encoded exactly like
// one written straight into a page.
QString ValeurUrl(const QString& valeur) {
  QString texte;
  EcriturePage(texte).Url(QStringView(valeur));
  return texte;
}

// Gives "05/03/2024 14:30:00", or "05/03/2024" alone at midnight, and an empty text for an invalid
// instant. The event form cuts this text by position, so its layout cannot change without changing
// RendreFormulaireEvenement too.
QString TexteDatePage(const QDateTime& instant) {
  if (!instant.isValid()) return QString();
  int annee = 0, mois = 0, jour = 0;
  instant.date().getDate(&annee, &mois, &jour);
  const QTime t = instant.time();
  const bool minuit = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
  // The quick way below has room for exactly four digits of year; any other year takes this slower
  // way, where the text may grow.
  if (annee < 0 || annee > 9999) {
    const auto deux = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    const QString date = deux(jour) + u'/' + deux(mois) + u'/' + QString::number(annee).rightJustified(4, u'0');
    return minuit ? date : date + u' ' + deux(t.hour()) + u':' + deux(t.minute()) + u':' + deux(t.second());
  }
  // Written digit by digit: a list writes one per row.
  char16_t texte[19];
  const auto deux = [&](qsizetype position, int n) {
    // Holds for 0 to 99 only, which is why the year is given in two halves: 2024 as 20 and 24.
    texte[position] = char16_t(u'0' + n / 10);
    texte[position + 1] = char16_t(u'0' + n % 10);
  };
  deux(0, jour);
  texte[2] = u'/';
  deux(3, mois);
  texte[5] = u'/';
  deux(6, annee / 100);
  deux(8, annee % 100);
  // At midnight only the first ten units are filled and returned, so the rest of the buffer is
  // never read.
  if (minuit) return QString(reinterpret_cast<const QChar*>(texte), 10);
  texte[10] = u' ';
  deux(11, t.hour());
  texte[13] = u':';
  deux(14, t.minute());
  texte[16] = u':';
  deux(17, t.second());
  return QString(reinterpret_cast<const QChar*>(texte), 19);
}

// A text that cannot be read as a date comes back as it is stored, so the page still shows what
// the row holds. An empty one stays empty.
QString TexteDatePage(const QString& stocke) {
  if (stocke.isEmpty()) return QString();
  const QDateTime instant = LireInstant(stocke);
  return instant.isValid() ? TexteDatePage(instant) : stocke;
}

// Quantities and totals in lists use the general number form, while the finance page's prices and
// totals use the form with two decimals below.
QString TexteNombrePage(double valeur) { return Formats::NombreGeneral(valeur); }
QString TexteMontantPage(double valeur) { return Formats::Nombre(valeur, QStringLiteral("0.00")); }

// The draw applies to the whole process until it is set again; giving an empty function brings the
// random numbers back.
void DefinirTirageBlocs(std::function<int()> tirage) { Tirage() = std::move(tirage); }

// ---------------------------------------------------------------- lists

void AjouterListeSocietes(QString& page, const RequetePage& requete, const QString& titre, int deplier,
                          Entites entites) {
  // Without a database or without a row nothing at all is appended, not even the heading, so the
  // caller needs no test before adding the block.
  auto lignes = Ouvrir(requete);
  if (!lignes || lignes->EstFin()) return;
  EcriturePage ecriture(page, entites);
  // Remembers where the block begins in a page that may already hold other blocks, so that a
  // failure can take back this block alone.
  const qsizetype debut = ecriture.Taille();
  // The block's opening, folded or not, is the same at every list.
  static const QString ouvertures[2] = {OuvertureBloc(QStringLiteral("listesoc.png"), QStringLiteral("LSoc"), false),
                                        OuvertureBloc(QStringLiteral("listesoc.png"), QStringLiteral("LSoc"), true)};
  // Both openings can be built once because this block's id is fixed. The message and event lists
  // draw a number for theirs and have to build it each time.
  ecriture.Texte(ouvertures[deplier != 0 ? 1 : 0]);
  ecriture.Balise(LigneTitre(titre));
  // The columns, found once for the list.
  const int num = lignes->IndexChamp(QStringLiteral("Num"));
  const int nom = lignes->IndexChamp(QStringLiteral("RaisonSociale"));
  const int cp = lignes->IndexChamp(QStringLiteral("cp"));
  const int ville = lignes->IndexChamp(QStringLiteral("ville"));
  const int contact = lignes->IndexChamp(QStringLiteral("NomContact"));
  int ecrites = 0;
  for (; !lignes->EstFin() && ecrites < kLimiteLignes; lignes->Suivant(), ++ecrites) {
    ecriture.Litteral(u"<tr><td valign=top bgcolor=#E0E0E0 width=5%><img src=socsmall.png height=20 width=20 "
                      u"align=top></td>");
    EcrireCelluleLien(ecriture, kLienHref, u"reqsoc", lignes->Entier(num));
    ecriture.Litteral(u"<font face=arial color=#447DAC size=4>");
    ecriture.Html(lignes->Octets(nom));
    ecriture.Litteral(u"</font><br><font face=arial color=#606060 size=2>");
    ecriture.Html(lignes->Octets(cp));
    ecriture.Caractere(u' ');
    ecriture.Html(lignes->Octets(ville));
    ecriture.Litteral(u"<br>");
    ecriture.Html(lignes->Octets(contact));
    ecriture.Litteral(u"</font></td></tr>\r\n");
    ecriture.Texte(kSeparateur);
    ecriture.Litteral(u"\r\n");
  }
  // A list cut by a failure is left out whole.
  if (!lignes->Erreur().description.isEmpty()) {
    // Cuts the page back to its length before the block, heading and opening included; what the
    // caller had written earlier stays.
    ecriture.Tronquer(debut);
    return;
  }
  // The notice depends on the fifteenth row having been written, not on a further row having been
  // seen.
  if (ecrites == kLimiteLignes) {
    ecriture.Balise(kAvisLimite);
    ecriture.Litteral(u"\r\n");
  }
  ecriture.Texte(kFermetureBloc);
}

// The same block as a text of its own, empty whenever the block would have been left out.
QString RendreListeSocietes(const RequetePage& requete, const QString& titre, int deplier) {
  QString page;
  AjouterListeSocietes(page, requete, titre, deplier);
  return page;
}

namespace {

// The name a contact is listed under: first name and name, or for a
// contact without either the words of the address before its "@".
QString NomAffiche(const QString& nom, const QString& prenom, const QString& email) {
  // The address is used only when both names are empty and at least three characters stand before
  // the "@". Otherwise the two names are joined by a blank, so a contact with nothing usable is
  // listed as a single blank.
  const qsizetype arobase = email.indexOf(u'@');
  if (nom.isEmpty() && prenom.isEmpty() && arobase >= 3) return NomPropre(TraitementChaines::NormaliserTexte(email.left(arobase)));
  return prenom + u' ' + nom;
}

// The columns a contact row reads, found once per list (by name, the
// statement's own spelling whatever its case).
struct ColonnesContact {
  // The indexes belong to the statement they were looked up in; another statement, even on the
  // same table, needs its own.
  explicit ColonnesContact(const Enregistrements& l)
      : telephone(l.IndexChamp(QStringLiteral("telephone"))),
        mobile(l.IndexChamp(QStringLiteral("mobile"))),
        email(l.IndexChamp(QStringLiteral("email"))),
        fonction(l.IndexChamp(QStringLiteral("fonction"))),
        num(l.IndexChamp(QStringLiteral("Num"))),
        nom(l.IndexChamp(QStringLiteral("Nom"))),
        prenom(l.IndexChamp(QStringLiteral("prenom"))) {}
  int telephone, mobile, email, fonction, num, nom, prenom;
};

// TexteHtml(FormaterNumero(numero, 5)), a national number written in place.
void EcrireNumeroAffiche(EcriturePage& page, QStringView numero) {
  char16_t chiffres[10];
  // Fills the ten digits when the number is a national one. Any other goes through FormaterNumero,
  // and both ways display the same text.
  if (!NumeroNational(numero, chiffres)) {
    page.Html(FormaterNumero(numero.toString(), 5));
    return;
  }
  // Fourteen units are five pairs of digits and the four separators between them.
  char16_t paires[14];
  page.Html(PairesNumero(chiffres, paires));
}

// Written at the end of the list's page (a row of its own would be copied
// once more), each value read in place.
// A short plain ASCII text of the engine read into a buffer of the row, any
// other as a text of its own.
class TexteCourt {
 public:
  // The view points either into the object's own buffer or at its own QString, so it is valid only
  // as long as the object lives. Beyond 32 bytes, or with one byte outside ASCII, the text is
  // decoded, since only an ASCII byte is also one UTF-16 unit.
  TexteCourt(const Enregistrements& l, int colonne) {
    const QByteArrayView octets = l.Octets(colonne);
    if (octets.size() <= kTaille && std::all_of(octets.begin(), octets.end(), [](char o) { return uchar(o) < 0x80; })) {
      for (qsizetype i = 0; i < octets.size(); ++i) m_court[i] = char16_t(uchar(octets[i]));
      m_vue = QStringView(m_court, octets.size());
    } else {
      m_long = QString::fromUtf8(octets);
      m_vue = m_long;
    }
  }
  // A copied view would still point into the buffer of the object it was copied from, so copying
  // is ruled out.
  TexteCourt(const TexteCourt&) = delete;
  TexteCourt& operator=(const TexteCourt&) = delete;
  QStringView Vue() const { return m_vue; }

 private:
  static constexpr qsizetype kTaille = 32;
  char16_t m_court[kTaille];
  QString m_long;
  QStringView m_vue;
};

void EcrireLigneContact(EcriturePage& ligne, const Enregistrements& l, const ColonnesContact& c) {
  // These two objects own what the views below show, and have to stay in scope until the row is
  // finished.
  const TexteCourt texteTelephone(l, c.telephone);
  const TexteCourt texteMobile(l, c.mobile);
  const QStringView telephone = texteTelephone.Vue();
  const QStringView mobile = texteMobile.Vue();
  // Views on the current row's bytes that own nothing; they are used up before the caller moves to
  // the next row.
  const QByteArrayView email = l.Octets(c.email);
  const QByteArrayView fonction = l.Octets(c.fonction);
  ligne.Litteral(u"<tr><td valign=top width=5%>");
  // The mobile is called when there is one, the fixed number otherwise; with neither, the picture
  // is left out.
  const QStringView appel = !mobile.isEmpty() ? mobile : telephone;
  if (!appel.isEmpty()) {
    char16_t chiffres[10];
    // A national number is linked by its ten bare digits; any other takes FormaterNumero's form 4,
    // where the displayed text uses form 5.
    if (NumeroNational(appel, chiffres)) EcrireLien(ligne, u"tel:", QStringView(chiffres, 10));
    else EcrireLien(ligne, u"tel:", QStringView(FormaterNumero(appel.toString(), 4)));
    ligne.Litteral(u"<img src=tel.png height=40 width=40 vspace=3></a>");
  }
  if (!email.isEmpty()) {
    EcrireLien(ligne, u"mailto:", email);
    ligne.Litteral(u"<img src=mail.png height=40 width=40></a>");
  }
  ligne.Litteral(u"</td>");
  EcrireCelluleLien(ligne, kLienContact, u"reqind", l.Entier(c.num));
  ligne.Litteral(u"<font face=arial color=#447DAC size=4>");
  const QByteArrayView nom = l.Octets(c.nom);
  const QByteArrayView prenom = l.Octets(c.prenom);
  // A contact without either name is listed under the words of its address, so only this case pays
  // for decoding the address into a text.
  if (nom.isEmpty() && prenom.isEmpty()) {
    ligne.Html(QStringView(NomAffiche(QString(), QString(), QString::fromUtf8(email))));
  } else {
    ligne.Html(prenom);
    ligne.Caractere(u' ');
    ligne.Html(nom);
  }
  ligne.Litteral(u"</font><br><font face=arial color=#606060 size=2>");
  if (!fonction.isEmpty()) {
    ligne.Html(fonction);
    ligne.Litteral(u"<br>");
  }
  if (!telephone.isEmpty()) {
    ligne.Balise(u"Téléphone : ");
    EcrireNumeroAffiche(ligne, telephone);
    ligne.Litteral(u"<br>");
  }
  if (!mobile.isEmpty()) {
    ligne.Litteral(u"Mobile : ");
    EcrireNumeroAffiche(ligne, mobile);
    ligne.Litteral(u"<br>");
  }
  if (!email.isEmpty()) {
    ligne.Html(email);
    ligne.Litteral(u"</A>");
  }
  ligne.Litteral(u"</font></td></tr>\r\n");
  ligne.Texte(kSeparateur);
  ligne.Litteral(u"\r\n");
}

// "05 mars à 14:30"
QString DateMessage(const QString& stocke) {
  // A date that cannot be read is shown as stored, escaped here because the caller adds the result
  // to the page as it is.
  const QDateTime instant = LireInstant(stocke);
  if (!instant.isValid()) return H(stocke);
  // The month's name comes from a fixed French locale, so it does not follow the language of the
  // server's system.
  static const QLocale francais(QLocale::French);
  return francais.toString(instant.date(), QStringLiteral("dd MMM")) + QStringLiteral(" à ") +
         instant.time().toString(QStringLiteral("HH:mm"));
}

}  // namespace

// Writes every row the statement returns, so a limit has to be in the statement itself. As with
// the companies, no row means no block.
void AjouterListeContacts(QString& page, const RequetePage& requete, const QString& titre, int mode,
                          Entites entites) {
  auto lignes = Ouvrir(requete);
  if (!lignes || lignes->EstFin()) return;
  EcriturePage ecriture(page, entites);
  static const QString ouvertures[2] = {OuvertureBloc(QStringLiteral("listeind.png"), QStringLiteral("LInd"), false),
                                        OuvertureBloc(QStringLiteral("listeind.png"), QStringLiteral("LInd"), true)};
  // Only mode 1 shows the list opened; any other value, such as the 2 given by
  // RendreEnteteSociete, leaves it folded.
  ecriture.Texte(ouvertures[mode == 1 ? 1 : 0]);
  ecriture.Balise(LigneTitre(titre));
  const ColonnesContact colonnes(*lignes);
  for (; !lignes->EstFin(); lignes->Suivant()) EcrireLigneContact(ecriture, *lignes, colonnes);
  ecriture.Texte(kFermetureBloc);
}

QString RendreListeContacts(const RequetePage& requete, const QString& titre, int mode) {
  QString page;
  AjouterListeContacts(page, requete, titre, mode);
  return page;
}

QString RendreListeMessages(const RequetePage& requete, const QString& titre, int deplier) {
  auto lignes = Ouvrir(requete);
  if (!lignes || lignes->EstFin()) return QString();
  // The id is drawn, "LSoc" and a number, which keeps it apart from the company list's plain
  // "LSoc" on the same page.
  const QString bloc = QStringLiteral("LSoc") + QString::number(TirerBloc());
  QString page = OuvertureBloc(QStringLiteral("listeevt.png"), bloc, deplier != 0) + LigneTitre(titre);
  int ecrites = 0;
  for (; !lignes->EstFin() && ecrites < kLimiteLignes; lignes->Suivant(), ++ecrites) {
    const QString sujet = lignes->Texte(QStringLiteral("Sujet"));
    // A telephone call is stored as a message and recognised by "Appel du" in its subject or its
    // body. The choice changes only the words before the date.
    const bool appel = QString(sujet + lignes->Texte(QStringLiteral("Contenu"))).contains(QLatin1String("Appel du"));
    page += QStringLiteral("<tr><td valign=top width=5% style=Q2Qborder-right:1px solid grey;Q2Q><img src=evtsmall.png "
                           "height=20 width=20 align=top></td>") +
            CelluleLien(kLienHref, QStringLiteral("reqmail"), lignes->Entier(QStringLiteral("Num")),
                        QStringLiteral("#FFEEDD")) +
            (appel ? QStringLiteral("<font face=arial color=#447DAC size=3><b>Téléphone le ")
                   : QStringLiteral("<font face=arial color=#447DAC size=3><b>E-mail Le ")) +
            DateMessage(lignes->Texte(QStringLiteral("dateheure"))) + QStringLiteral("</b></font><br>") +
            QStringLiteral("<font face=arial color=#606060 size=1>De : ") + H(lignes->Texte(QStringLiteral("nomexpediteur"))) +
            QStringLiteral("<br>A : ") + H(lignes->Texte(QStringLiteral("nomdestinataire"))) + QStringLiteral("<br>Sujet:") +
            H(sujet) + QStringLiteral("</font></td></tr>") + kCRLF + kSeparateur + kCRLF;
  }
  // A failure on the way drops the whole block, so a short list is never shown as if it were
  // complete.
  if (!lignes->Erreur().description.isEmpty()) return QString();
  if (ecrites == kLimiteLignes) page += kAvisLimite + kCRLF;
  page += kFermetureBloc;
  return page;
}

namespace {

// The state of an event as the lists read it: only the days decide whether
// it is planned; dated beyond 1000 days from now it is undated.
struct EtatEvenement {
  // Set when the event's day is later than the day it was recorded. The hours do not count, so an
  // event recorded at 9:00 for 17:00 the same day is not planned.
  bool prevu = false;
  bool fait = false;
  bool sansDate = false;
};

// Reads the two dates and the text into the flags the row's pictures and colours depend on. An
// unreadable event date leaves all three false; an unreadable creation date leaves the first two
// false. The limit is passed in so that the rows of a list are judged against one moment.
EtatEvenement LireEtat(const QString& dateEvenement, const QString& dateCreation, const QString& detail,
                       const QDateTime& limiteSansDate) {
  EtatEvenement etat;
  const QDateTime le = LireInstant(dateEvenement);
  const QDateTime cree = LireInstant(dateCreation);
  // Days are compared here, while the calendar's statement compares the full stored texts. An
  // event later on the day of its creation therefore appears in the calendar without counting as
  // planned in a list.
  if (le.isValid() && cree.isValid()) etat.prevu = le.date() > cree.date();
  etat.fait = etat.prevu && detail.contains(QStringLiteral("Tâche exécutée"));
  etat.sansDate = le.isValid() && le > limiteSansDate;
  return etat;
}

// The columns an event row reads, found once per list; beyond the limit
// (1000 days from now) an event is undated.
struct ColonnesEvenement {
  // The constructor also fixes the limit once, so two rows with the same date cannot be judged
  // differently while the list is written.
  explicit ColonnesEvenement(const Enregistrements& l)
      : detail(l.IndexChamp(QStringLiteral("Detail"))),
        date(l.IndexChamp(QStringLiteral("DateEvenement"))),
        creation(l.IndexChamp(QStringLiteral("DateCreationEvt"))),
        num(l.IndexChamp(QStringLiteral("Num"))),
        utilisateur(l.IndexChamp(QStringLiteral("Utilisateur"))),
        limiteSansDate(Maintenant().addDays(1000)) {}
  int detail, date, creation, num, utilisateur;
  QDateTime limiteSansDate;
};

// Appends one event's row: the state's pictures on the left, then a linked cell with the type, the
// date, the user and a summary. The escaping is done here, so the caller only walks the rows.
void AjouterLigneEvenement(QString& ligne, const Enregistrements& l, const ColonnesEvenement& c) {
  const QString detail = l.Texte(c.detail);
  const QString dateEvenement = l.Texte(c.date);
  const EtatEvenement etat = LireEtat(dateEvenement, l.Texte(c.creation), detail, c.limiteSansDate);
  ligne += QStringLiteral("<tr><td valign=top width=5% style=Q2Qborder-right:1px solid grey;Q2Q><img "
                          "src=evtsmall.png height=20 width=20 vspace=3>");
  // A done event is always a planned one too, since LireEtat sets the first only with the second.
  // Testing it first keeps the two pictures from appearing together.
  if (etat.fait) ligne += QStringLiteral("<br><img src=faitsmall.png height=20 width=20 vspace=3>");
  else if (etat.prevu) ligne += QStringLiteral("<br><img src=rapsmall.png height=20 width=20 vspace=3>");
  ligne += QStringLiteral("</td><td onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=") + Id() +
           QStringLiteral("&Societe=reqevt") + QString::number(l.Entier(c.num)) +
           QStringLiteral("Q1Q;Q2Q onMouseOver=Q2QbgColor=Q1Q#FFDDBBQ1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#FFFFFFQ1Q;Q2Q>");
  ligne += (etat.fait ? QStringLiteral("<font face=arial color=#C0C0C0 size=4>")
                      : QStringLiteral("<font face=arial color=#447DAC size=4>")) +
           QStringLiteral("<b>") + H(TypeEvenement(detail)) + QStringLiteral("</b></font><br>");
  ligne += etat.fait ? QStringLiteral("<font face=arial color=#C0C0C0 size=1>")
                     : QStringLiteral("<font face=arial color=#404040 size=1>");
  // The "+" binds before the "?:", so the date belongs to the second branch alone. Both branches
  // open a bold that the next line closes after the user's name.
  ligne += etat.sansDate ? QStringLiteral("<b>Tâche à faire") : QStringLiteral("<b>") + TexteDatePage(dateEvenement);
  ligne += QStringLiteral(" Utilisateur : ") + H(l.Texte(c.utilisateur)) + QStringLiteral("</b><br>");
  // Cut on the raw text, escaped after, so an entity is never cut in two.
  ligne += H(ResumerDetail(detail).left(200)).replace(kCRLF, QStringLiteral("<br>"));
  ligne += QStringLiteral("</font></td></tr>") + kCRLF + kSeparateur + kCRLF;
}

}  // namespace

// Stops after 15 rows like the company and message lists, but adds no notice of the limit.
QString RendreListeEvenements(const RequetePage& requete, const QString& titre, int deplier) {
  auto lignes = Ouvrir(requete);
  if (!lignes || lignes->EstFin()) return QString();
  const QString bloc = QStringLiteral("LEvt") + QString::number(TirerBloc());
  QString page = OuvertureBloc(QStringLiteral("listeevt.png"), bloc, deplier != 0) + LigneTitre(titre);
  const ColonnesEvenement colonnes(*lignes);
  for (int ecrites = 0; !lignes->EstFin() && ecrites < kLimiteLignes; lignes->Suivant(), ++ecrites) {
    AjouterLigneEvenement(page, *lignes, colonnes);
  }
  page += kFermetureBloc;
  return page;
}

// A short block that always starts folded and has no heading row. Its id is fixed, so a page can
// hold it once.
QString RendreListeFinances(const RequetePage& requete) {
  auto lignes = Ouvrir(requete);
  if (!lignes || lignes->EstFin()) return QString();
  QString page = OuvertureBloc(QStringLiteral("listefin.png"), QStringLiteral("LFin"), false);
  // Five documents at most; which five is decided by the order of the caller's statement.
  for (int ecrites = 0; !lignes->EstFin() && ecrites < 5; lignes->Suivant(), ++ecrites) {
    page += QStringLiteral("<tr><td valign=top bgcolor=#F0C0C0 width=5%><img src=finsmall.png height=20 width=20 "
                           "vspace=3></td>") +
            QStringLiteral("<td bgcolor=#F0E0E0 onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=") + Id() +
            QStringLiteral("&Societe=reqfin") + QString::number(lignes->Entier(QStringLiteral("Num"))) +
            QStringLiteral("Q1QQ2Q onMouseOver=Q2QbgColor=Q1Q#EEA0A0Q1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#F0E0E0Q1Q;Q2Q>") +
            QStringLiteral("<font face=arial color=#404040><b>") + H(lignes->Texte(QStringLiteral("TypeDocument"))) +
            QStringLiteral("</b><br>") + QStringLiteral("<font face=arial size=1 color=#404040>Créé  le ") +
            TexteDatePage(lignes->Texte(QStringLiteral("DateCreation"))) + QStringLiteral(" par : ") +
            H(lignes->Texte(QStringLiteral("Utilisateur"))) + QStringLiteral("<br>") +
            QStringLiteral("<font face=arial size=1 color=#404040>Article  ") + H(lignes->Texte(QStringLiteral("Article1"))) +
            QStringLiteral("<br>") + QStringLiteral("<font face=arial size=1 color=#404040>Montant  ") +
            TexteNombrePage(lignes->Reel(QStringLiteral("TotalTTC"))) + QStringLiteral(" Eur TTC<br>") +
            QStringLiteral("</td></tr>") + kCRLF;
  }
  if (!lignes->Erreur().description.isEmpty()) return QString();
  page += kFermetureBloc;
  return page;
}

QString RendreListePiecesJointes(qint64 numSoc) {
  // Company 12 has its files in "PJ/S12/" beneath the folder FormRemote gives.
  const QDir dossier(FormRemote::Instance().Chemin() + QStringLiteral("/PJ/S") + QString::number(numSoc) + u'/');
  // Only the company's own files: regular files lying in its folder, never
  // a link (to a file anywhere on the server) nor what a linked folder holds.
  // Hidden files (dot files) are left out, as the system files are.
  const QString racine = QFileInfo(dossier.absolutePath()).canonicalFilePath();
  // The canonical path has its links resolved and is empty when the folder does not exist. It is
  // the value each file's own folder is compared with below.
  if (!dossier.exists() || racine.isEmpty() || QFileInfo(dossier.absolutePath()).isSymLink()) return QString();
  QFileInfoList fichiers;
  for (const QFileInfo& fichier : dossier.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
    // The canonical folder of an entry equals the company's only when the file really lies there,
    // so this test holds even if the listing let a link through.
    if (fichier.isFile() && !fichier.isSymLink() && fichier.canonicalPath() == racine) fichiers << fichier;
  }
  if (fichiers.isEmpty()) return QString();
  // Sorted as French text: case and accents do not put "l'offre.doc" after
  // "Q2Q.txt".
  QCollator collation(QLocale(QLocale::French, QLocale::France));
  collation.setCaseSensitivity(Qt::CaseInsensitive);
  // Digits are compared as numbers, so "devis2.pdf" comes before "devis10.pdf". Names the
  // collation finds equal keep the order in which the folder listed them.
  collation.setNumericMode(true);
  std::stable_sort(fichiers.begin(), fichiers.end(), [&](const QFileInfo& a, const QFileInfo& b) {
    return collation.compare(a.fileName(), b.fileName()) < 0;
  });
  QString page = QStringLiteral("<img src=listedoc.png width=290 onClick=Q2QAfficher(Q1QLDocQ1Q)Q2Q>") + kCRLF +
                 QStringLiteral("<div id=Q2QLDocQ2Q style=Q2Qdisplay:none;Q2Q>") + kCRLF +
                 QStringLiteral("<table width=100% cellspacing=5 cellpadding=3>") + kCRLF;
  for (const QFileInfo& fichier : fichiers) {
    // The comparison minds the case: "image001.png" is left out and "Image001.png" is listed.
    if (fichier.fileName().startsWith(QLatin1String("image0"))) continue;
    // The size is in thousands of bytes, cut by the integer division: 2999 bytes show as 2 Ko, and
    // anything under 1000 as 0.
    page += QStringLiteral("<tr><td valign=top width=5%><img src=fic.png height=30 width=30 vspace=3></td><td>") +
            QStringLiteral("<font face=arial size=2 color=#404040>") + H(fichier.fileName()) +
            QStringLiteral("<br></font>") + QStringLiteral("<font face=arial size=1 color=#404040>") +
            TexteDatePage(fichier.lastModified()) + QStringLiteral(" - ") + QString::number(fichier.size() / 1000) +
            QStringLiteral(" Ko</font></td></tr>") + kCRLF;
  }
  page += QStringLiteral("</table>") + kCRLF + QStringLiteral("</div><br>") + kCRLF;
  return page;
}

// ---------------------------------------------------------------- company

namespace {

// A table's name cannot be a bound value, so it is joined into the statement and has to be a name
// fixed in the code, as it is at each call here. The number is bound. Callers test both for
// nullopt, a failed reading, and for EstFin, no such row.
std::optional<Enregistrements> Ligne(const QString& table, qint64 num) {
  return Ouvrir({QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Num = ?"), {num}});
}

// "12 rue de la Paix", "75002", "Paris" -> "12+rue+de+la+paix+75002+paris"
QString MotsCarte(const QString& adresse, const QString& cp, const QString& ville) {
  // Empty pieces are skipped, so a missing postcode or town leaves no doubled "+" in the query.
  QStringList mots = TraitementChaines::NormaliserTexte(adresse + u' ' + cp + u' ' + ville).toLower().split(u' ', Qt::SkipEmptyParts);
  // Each word is encoded before the joining, because the "+" stands for a blank in the query and
  // has to stay as it is.
  for (QString& mot : mots) mot = ValeurUrl(mot);
  return mots.join(u'+');
}

// Free1 to Free4 are texts, Free5 and Free6 are numbers. Label k is found at index k - 1, as the
// columns count from 1 and the array from 0.
QString ChampsLibres(const Enregistrements& l) {
  const auto& libelles = FormRemote::Instance().LibFree;
  QString texte;
  // The value is added as given, so a text must be escaped before the call; the label is escaped
  // here.
  const auto champ = [&](int k, const QString& valeur) {
    texte += QStringLiteral("<br><font color=#447DAC><b>") + H(libelles.at(std::size_t(k - 1))) +
             QStringLiteral(" : </b></font>") + valeur + QStringLiteral("<br>");
  };
  for (int k = 1; k <= 4; ++k) {
    const QString valeur = l.Texte(QStringLiteral("Free") + QString::number(k));
    // The trimming serves only the test: a field of blanks is left out, and any other is shown
    // exactly as stored.
    if (!valeur.trimmed().isEmpty()) champ(k, H(valeur));
  }
  for (int k = 5; k <= 6; ++k) {
    const double valeur = l.Reel(QStringLiteral("Free") + QString::number(k));
    // A numeric field at zero counts as not filled in and is left out with its label, and so is a
    // negative one.
    if (valeur > 0) champ(k, TexteNombrePage(valeur));
  }
  return texte;
}

}  // namespace

QString RendrePageSociete(qint64 numSoc) {
  auto l = Ligne(QStringLiteral("Societes"), numSoc);
  // An unreadable database and an unknown company give the same empty page; the caller cannot tell
  // them apart from the result.
  if (!l || l->EstFin()) return QString();
  const QString telephone = l->Texte(QStringLiteral("Telephone"));
  const QString email = l->Texte(QStringLiteral("Email")).trimmed();
  const QString site = l->Texte(QStringLiteral("SiteWeb"));
  const QString raison = l->Texte(QStringLiteral("RaisonSociale"));
  QString page = QStringLiteral("<font face=arial size=2 color=#FFB011><b>Identité de la société</b></font>") +
                 QStringLiteral("<table width=100% cellspacing=5 cellpadding=3>") + kCRLF +
                 QStringLiteral("<tr><td colspan=2 style=Q2Qborder-bottom: 1.00pt solid #D0D0D0;Q2Q><font face=Arial "
                                "size=2 color=#A0A0A0>Catégorie : ") +
                 H(l->Texte(QStringLiteral("Categorie"))) + QStringLiteral("</td>") + kCRLF +
                 QStringLiteral("<tr><td valign=top>");
  if (!telephone.isEmpty()) {
    page += Lien(QStringLiteral("tel:"), NumeroLien(telephone)) + QStringLiteral("<img src=tel.png width=60 vspace=3></a><br>");
  }
  if (!email.isEmpty()) page += Lien(QStringLiteral("mailto:"), email) + QStringLiteral("<img src=mail.png  width=60 vspace=3></a><br>");
  if (!site.isEmpty()) {
    // The site is a host and a path: the characters of an address stay,
    // the rest is encoded, and the value is quoted.
    const QString adresse = QString::fromLatin1(QUrl::toPercentEncoding(site, QByteArrayLiteral("/:.-_~?=&%#+,;@"), "Q"));
    // The encoding above forces the letter Q to "%51", so the address cannot form a quote marker,
    // and leaves "%" alone so that sequences already encoded are not encoded twice. H then writes
    // "&" as its entity, which the browser turns back when it follows the link.
    page += QStringLiteral("<a href=Q2Qhttp://") + H(adresse) +
            QStringLiteral("Q2Q target=Q2Q_PARENTQ2Q><img src=web.png width=60  vspace=3></a>");
  }
  page += QStringLiteral("</td>") + kCRLF + QStringLiteral("<td valign=top><font face=arial size=5 color=#808080>") +
          H(raison) + QStringLiteral("</font><hr size=1 color=#E0E0E0>");
  // Rendering the page also records the company's name in the shared state, so this call changes
  // more than the text it returns.
  FormRemote::Instance().LibSoc = raison;
  page += QStringLiteral("<font face=Arial size=2>");

  const QString adresse1 = l->Texte(QStringLiteral("Adresse1"));
  const QString adresse2 = l->Texte(QStringLiteral("Adresse2"));
  const QString cp = l->Texte(QStringLiteral("CP"));
  const QString ville = l->Texte(QStringLiteral("Ville"));
  // The address and its map link need both the street and the postcode; with one of them missing
  // the whole block is left out, the town included.
  if (!adresse1.isEmpty() && !cp.isEmpty()) {
    page += QStringLiteral("<table width=100% border=0><tr><td>") + H(adresse1) + QStringLiteral("<br>");
    if (!adresse2.isEmpty()) page += H(adresse2) + QStringLiteral("<br>");
    page += H(cp) + u' ' + H(ville) + QStringLiteral("</td><td align=right><a href=Q2Q") +
            H(ReglagesInstallation::Valeur(QStringLiteral("AdresseCartes"))) + QStringLiteral("/maps?q=") +
            MotsCarte(adresse1, cp, ville) +
            QStringLiteral("Q2Q target=Q2Q_PARENTQ2Q><img src=loc.png width=40></a></td></tr></table>") +
            QStringLiteral("<hr size=1 color=#E0E0E0>");
  }
  const QString contact = l->Texte(QStringLiteral("NomContact"));
  if (!contact.isEmpty()) page += QStringLiteral("Contact principal : ") + H(contact) + QStringLiteral("<br>");
  const QString dateClient = l->Texte(QStringLiteral("DateClient"));
  if (!dateClient.isEmpty()) page += QStringLiteral("Date client : ") + H(TexteDatePage(dateClient));
  page += QStringLiteral("<hr size=1 color=#E0E0E0>") + ChampsLibres(*l);
  page += QStringLiteral("Date intégration : ") + H(TexteDatePage(l->Texte(QStringLiteral("DateCreation")))) +
          QStringLiteral("<br>");
  const QString siret = l->Texte(QStringLiteral("Siret"));
  if (!siret.isEmpty()) page += QStringLiteral("<br><font color=#447DAC><b>Siret</b></font> ") + H(siret) + QStringLiteral("<br>");
  const double effectif = l->Reel(QStringLiteral("Effectif"));
  // Zero means not known here, so neither the headcount nor the turnover below is shown unless it
  // is above zero.
  if (effectif > 0) {
    page += QStringLiteral("<br><font color=#447DAC><b>Effectif</b></font> ") + TexteNombrePage(effectif) + QStringLiteral("<br>");
  }
  const double ca = l->Reel(QStringLiteral("CA"));
  if (ca > 0) page += QStringLiteral("<br><font color=#447DAC><b>CA </b></font> ") + TexteNombrePage(ca) + QStringLiteral("<br>");
  page += QStringLiteral("</table>") + kCRLF;
  return page;
}

// Placed beneath the contact, message, finance and event pages when their row names a company. It
// gives an empty text when that company is gone, and the page then simply goes on. The linked name
// is followed by the company's contacts.
QString RendreEnteteSociete(qint64 numSoc) {
  auto l = Ligne(QStringLiteral("Societes"), numSoc);
  if (!l || l->EstFin()) return QString();
  QString page = QStringLiteral("<font face=arial size=2 color=#FFB011><b><br>Concerne la société</b></font><br>") +
                 QStringLiteral("<table width=100% cellspacing=5 cellpadding=3><tr><td valign=top bgcolor=#E0E0E0 "
                                "width=5%><img src=socsmall.png height=20 width=20 align=top></td>") +
                 QStringLiteral("<td bgcolor=#FFFFFF onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=") + Id() +
                 QStringLiteral("&Societe=reqsoc") + QString::number(numSoc) +
                 QStringLiteral("Q1QQ2Q onMouseOver=Q2QbgColor=Q1Q#EEDDCCQ1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#F0F0F0Q1Q;Q2Q>") +
                 QStringLiteral("<font face=arial size=5 color=#447DAC>") + H(l->Texte(QStringLiteral("RaisonSociale"))) +
                 QStringLiteral("</font></a><br>");
  const QString adresse1 = l->Texte(QStringLiteral("Adresse1"));
  const QString cp = l->Texte(QStringLiteral("CP"));
  if (!adresse1.isEmpty() && !cp.isEmpty()) {
    page += QStringLiteral("<font face=Arial size=2>") + H(adresse1) + QStringLiteral("<br>") +
            H(l->Texte(QStringLiteral("Adresse2"))) + QStringLiteral("<br>") + H(cp) + u' ' +
            H(l->Texte(QStringLiteral("Ville"))) + QStringLiteral("<br>");
  }
  page += QStringLiteral("</td></tr></table>") + kCRLF;
  // The company's row has been read to its end by now; it is released before the contact list
  // opens its own statement on the same connection.
  l->Fermer();
  // The closing 2 leaves the contacts folded, since only mode 1 opens the list.
  page += RendreListeContacts({QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?"), {numSoc}},
                                    QStringLiteral("Contacts de la société"), 2);
  return page;
}

// ---------------------------------------------------------------- contact, message

QString RendrePageContact(qint64 numContact) {
  auto l = Ligne(QStringLiteral("Contacts"), numContact);
  if (!l || l->EstFin()) return QString();
  const QString email = l->Texte(QStringLiteral("email")).trimmed();
  const QString telephone = l->Texte(QStringLiteral("telephone"));
  const QString mobile = l->Texte(QStringLiteral("mobile"));
  const QString remarques = l->Texte(QStringLiteral("remarques"));
  const qint64 numSoc = l->Entier(QStringLiteral("NumSoc"));
  QString page = QStringLiteral("<font face=arial size=2 color=#FFB011><b>Identité du contact</b></font>") +
                 QStringLiteral("<table width=100% cellspacing=5 cellpadding=3><tr><td valign=top>");
  // The same preference as in the contact lists: one call picture, for the mobile first.
  const QString appel = !mobile.isEmpty() ? mobile : telephone;
  if (!appel.isEmpty()) page += Lien(QStringLiteral("tel:"), NumeroLien(appel)) + QStringLiteral("<img src=tel.png  width=60 vspace=4></a><br>");
  page += Lien(QStringLiteral("mailto:"), email) + QStringLiteral("<img src=mail.png  width=60 vspace=4></a><br>");
  if (!mobile.isEmpty()) page += Lien(QStringLiteral("sms:"), NumeroLien(mobile)) + QStringLiteral("<img src=sms.png  width=60 vspace=4></a></td>");
  page += QStringLiteral("<td valign=top><font face=arial size=6 color=#808080>") +
          H(NomPropre(l->Texte(QStringLiteral("prenom")))) + u' ' + H(l->Texte(QStringLiteral("Nom")).toUpper()) +
          QStringLiteral("</font><br>") + QStringLiteral("<font face=arial size=4 color=#808080>") +
          H(l->Texte(QStringLiteral("fonction"))) + QStringLiteral("</font><hr size=1 color=#E0E0E0>") +
          QStringLiteral("<font color=#606060 face=Arial size=3>");
  const QString trait = QStringLiteral("<hr size=1 color=#E0E0E0>");
  if (!email.isEmpty()) {
    page += QStringLiteral("Adresse Email<br>") + Lien(QStringLiteral("mailto:"), email) + H(l->Texte(QStringLiteral("email"))) +
            QStringLiteral("</a>") + trait;
  }
  if (!telephone.isEmpty()) {
    page += QStringLiteral("Téléhone fixe<br>") + Lien(QStringLiteral("tel:"), NumeroLien(telephone)) +
            H(FormaterNumero(telephone, 5)) + QStringLiteral("</a>") + trait;
  }
  if (!mobile.isEmpty()) {
    page += QStringLiteral("Mobile<br>") + Lien(QStringLiteral("tel:"), NumeroLien(mobile)) + H(FormaterNumero(mobile, 5)) +
            QStringLiteral("</a>") + trait;
    page += QStringLiteral("Texto<br>") + Lien(QStringLiteral("sms:"), NumeroLien(mobile)) +
            QStringLiteral("Envoyer un SMS</a>") + trait;
  }
  // The remarks are shown from their first ";" on, that character included, and only when they are
  // longer than 7 characters: "Appel; rappeler" gives "; rappeler". What stands before it is not
  // shown.
  const qsizetype pointVirgule = remarques.indexOf(u';');
  if (remarques.size() > 7 && pointVirgule >= 0) {
    page += QStringLiteral("<font face=arial size=3 color=#10A010>") + H(remarques.mid(pointVirgule)) +
            QStringLiteral("</font><br>");
  }
  page += QStringLiteral("</font></td></tr></table>") + kCRLF;
  // The company's number and the texts were copied above, since nothing can be read from the row
  // once it is closed.
  l->Fermer();
  if (numSoc > 0) page += RendreEnteteSociete(numSoc);
  page += PiedPage() + kCRLF;
  return page;
}

// Turns a stored body into page text: the stored marks are replaced or removed, runs of blanks and
// breaks are shortened, and each word is cut and escaped. The result is markup and must not be
// escaped again.
QString NettoyerCorpsMessage(const QString& contenu) {
  // The line breaks are kept as one character while the text is cleaned and
  // cut, and become "<br>" once each piece is escaped.
  const QChar saut(0x1);
  const QString ligne(saut);
  QString texte = contenu;
  // A U+0001 already in the stored text would later be taken for a line break, so any is removed
  // before the breaks are marked.
  texte.remove(saut);
  // The blank put before the mark separates the words on both sides of a break. The text is split
  // at blanks below, so without it the two would form one piece and share its 30 characters.
  texte.replace(kCRLF, QStringLiteral(" ") + ligne);
  texte.replace(QStringLiteral("o4"), QStringLiteral("'"));
  texte.remove(u'\\');
  // Runs after the "o4" step, so "o4o4" also ends as "-". CorpsMail, which cleans event texts,
  // makes one apostrophe of the pair instead.
  texte.replace(QStringLiteral("''"), QStringLiteral("-"));
  texte.remove(u'_');
  texte.remove(QStringLiteral("(1)"));
  texte.remove(QStringLiteral("(2)"));
  texte.remove(QStringLiteral("RE:"));
  texte.replace(QStringLiteral("l '"), QStringLiteral("l'"));
  // One pass about halves a run, so four passes bring up to 16 breaks or blanks in a row down to
  // one: 16, 8, 4, 2, 1. A longer run is shortened but may keep more than one.
  for (int passe = 0; passe < 4; ++passe) {
    texte.replace(ligne + ligne, ligne);
    texte.replace(ligne + u' ' + ligne, ligne);
    texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  }
  // Every piece is written, the last one too: a body without a final line
  // break keeps its last word.
  QString corps;
  for (const QString& morceau : texte.split(u' ')) {
    // The first 30 characters, a line break counting as its four.
    qsizetype largeur = 0;
    qsizetype fin = 0;
    // What exceeds the 30 is dropped, not carried over: a word of 40 letters keeps 30, and only 26
    // when a break stands before it. Counting before the escaping means an entity is never cut.
    while (fin < morceau.size() && largeur + (morceau.at(fin) == saut ? 4 : 1) <= 30) {
      largeur += morceau.at(fin) == saut ? 4 : 1;
      ++fin;
    }
    // The piece is escaped first and its breaks written after; the other way round the "<br>"
    // itself would be escaped and shown as text.
    corps += TexteHtml(morceau.left(fin)).replace(saut, QStringLiteral("<br>")) + u' ';
  }
  return corps;
}

// Unlike the other detail pages it never comes back empty: with no such message, or no database,
// the heading and the navigation pictures are still given.
QString RendrePageMessage(qint64 numMessage) {
  QString page = QStringLiteral("<font face=arial size=2 color=#FFB011><b>Détail du message</b></font><br>") +
                 QStringLiteral("<font face=arial size=6 color=#808080>E-mail</font><br>") +
                 QStringLiteral("<table width=100% cellspacing=5 cellpadding=3>") +
                 QStringLiteral("<td valign=top width=5% style=Q2Qborder-right:1px solid grey;Q2Q><img src=evtsmall.png "
                                "height=20 width=20 vspace=3></td><td><font face=arial size=2 color=0>");
  auto l = Ligne(QStringLiteral("Messages"), numMessage);
  if (!l || l->EstFin()) {
    page += QStringLiteral("</td></tr></table>") + QStringLiteral("<HR><img src=ret.png width=60 "
                                                                      "onClick=Q2Qhistory.back()Q2Q>&nbsp;") +
           QStringLiteral("<a href=dnlclimain.php?page=") + Id() +
           QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60></a>") + kCRLF;
    return page;
  }
  const QString sujet = l->Texte(QStringLiteral("Sujet"));
  const qint64 numSoc = l->Entier(QStringLiteral("NumSoc"));
  const QString expediteur = l->Texte(QStringLiteral("emailexpediteur"));
  page += QStringLiteral("<b>De : ") + H(l->Texte(QStringLiteral("nomexpediteur"))) + QStringLiteral("<br>") +
          QStringLiteral("A : ") + H(l->Texte(QStringLiteral("nomdestinataire"))) + QStringLiteral("<br>") +
          QStringLiteral("Sujet : ") + H(sujet) + QStringLiteral("<br>") + QStringLiteral("Le : ") +
          H(TexteDatePage(l->Texte(QStringLiteral("dateheure")))) + QStringLiteral("</b><hr>") +
          NettoyerCorpsMessage(l->Texte(QStringLiteral("Contenu"))) + QStringLiteral("</td></tr></table>") + kCRLF;
  // Everything shown from the message has been copied by now, so its statement is released before
  // the company's is opened.
  l->Fermer();
  if (numSoc > 0) page += RendreEnteteSociete(numSoc);
  // The subject goes into the reply's address encoded, so that it decodes
  // back to "Re:" and the subject whatever it holds.
  page += QStringLiteral("<HR><img src=ret.png width=60 onClick=Q2Qhistory.back()Q2Q>&nbsp;") +
          QStringLiteral("<a href=Q2Qmailto:") + ValeurUrl(expediteur) + QStringLiteral("?subject=") +
          ValeurUrl(QStringLiteral("Re:") + sujet) + QStringLiteral("Q2Q><img src=rep.png width=60></a>&nbsp;") +
          QStringLiteral("<a href=dnlclimain.php?page=") + Id() +
          QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60></a>") + kCRLF;
  return page;
}

// ---------------------------------------------------------------- finance

QString RendrePageFinance(qint64 numDocument) {
  auto l = Ligne(QStringLiteral("Finance"), numDocument);
  if (!l || l->EstFin()) return QString();
  QString page = QStringLiteral("<font face=arial size=2 color=#FFB011><b>Détail de lQ1Qélément financier</b></font><br>") +
                 kCRLF + QStringLiteral("<font face=arial size=2 color=#808080><table border=0 width=100%>") + kCRLF +
                 QStringLiteral("<tr bgcolor=#F0F0F0><td>&nbsp;</td><td colspan=2><b><font size=6 color=#808080>") +
                 H(l->Texte(QStringLiteral("TypeDocument"))) + QStringLiteral("</font></b><br>En date du<br>") +
                 H(TexteDatePage(l->Texte(QStringLiteral("DateCreation")))) + QStringLiteral("</td>") + kCRLF +
                 QStringLiteral("</tr>") +
                 QStringLiteral("<tr bgcolor=#D0D0D0><td>Articles</td><td align=right>Quantité</td><td align=right>PU "
                                "HT</td>") +
                 kCRLF + QStringLiteral("</tr>");
  // A document has five fixed article lines, each in three numbered columns: Article1, Quantite1
  // and Montant1 up to 5.
  for (int k = 1; k <= 5; ++k) {
    const QString n = QString::number(k);
    const double montant = l->Reel(QStringLiteral("Montant") + n);
    // The amount alone decides whether a line is used: a label without an amount is left out, and
    // a negative amount is shown.
    if (montant == 0) continue;
    page += QStringLiteral("<tr><td><font size=1>") + H(l->Texte(QStringLiteral("Article") + n)) +
            QStringLiteral("&nbsp;</font></td><td align=right>") + TexteNombrePage(l->Reel(QStringLiteral("Quantite") + n)) +
            QStringLiteral("</td><td align=right>") + TexteMontantPage(montant) + QStringLiteral("</td></tr>") + kCRLF;
  }
  const QString vide = QStringLiteral("<tr><td colspan=3>&nbsp;</td></tr>") + kCRLF;
  page += vide + QStringLiteral("<tr bgcolor=#F0F0F0><td></td><td align=right>Remise</td><td align=right>") +
          TexteMontantPage(l->Reel(QStringLiteral("Remise"))) + QStringLiteral("</td></tr>") + kCRLF +
          QStringLiteral("<tr bgcolor=#F0F0F0><td></td><td align=right>Total HT</td><td align=right>") +
          TexteMontantPage(l->Reel(QStringLiteral("TotalHT"))) + QStringLiteral("</td></tr>") + kCRLF +
          QStringLiteral("<tr bgcolor=#D0D0D0><td></td><td>Total TTC</td><td align=right><b>") +
          TexteMontantPage(l->Reel(QStringLiteral("TotalTTC"))) + QStringLiteral("</b></td></tr>") + kCRLF;
  page += vide + QStringLiteral("<tr><td colspan=3 align=right>Conditions : ") + H(l->Texte(QStringLiteral("Conditions"))) +
          QStringLiteral("</td></tr>") + kCRLF + QStringLiteral("<tr><td colspan=3 align=right>Etat : ") +
          H(l->Texte(QStringLiteral("Etat"))) + QStringLiteral("</td></tr>") + kCRLF;
  const double regle = l->Reel(QStringLiteral("MontantRegle"));
  // The amount paid and its date appear together or not at all, so a document without payment
  // shows no empty date.
  if (regle > 0) {
    page += QStringLiteral("<tr bgcolor=#F0F0F0><td align=right>Montant réglé : </td><td colspan=2 align=right>") +
            TexteNombrePage(regle) + QStringLiteral("</td></tr>") + kCRLF +
            QStringLiteral("<tr bgcolor=#F0F0F0><td align=right>Date règlement : </td><td colspan=2 align=right>") +
            H(TexteDatePage(l->Texte(QStringLiteral("DateReglement")))) + QStringLiteral("</td></tr>") + kCRLF;
  }
  const qint64 numSoc = l->Entier(QStringLiteral("NumSoc"));
  l->Fermer();
  page += QStringLiteral("</table><br>");
  if (numSoc > 0) page += RendreEnteteSociete(numSoc);
  page += PiedPage() + kCRLF;
  return page;
}

// ---------------------------------------------------------------- calendar

namespace {

// Named constants and not texts made on the spot, because the calendar's cells keep a pointer to
// the colour they are given.
const QString kCouleurFaite = QStringLiteral("#C0C0C0");
const QString kCouleurRencontre = QStringLiteral("#10A010");
const QString kCouleurTelephone = QStringLiteral("#3030C0");
const QString kCouleurFacturation = QStringLiteral("#A01010");
const QString kCouleurMail = QStringLiteral("#A0A010");
const QString kCouleurAutre = QStringLiteral("#303030");

// A finished task is grey whatever its type, so that test comes first. The types must be spelled
// exactly as TypeEvenement returns them; any other falls to the last colour. The reference
// returned is always to one of the constants above.
const QString& CouleurEvenement(const QString& detail) {
  if (detail.contains(QStringLiteral("Tâche exécutée"))) return kCouleurFaite;
  const QString type = TypeEvenement(detail);
  if (type == u"Réunion" || type == u"Rendez-vous / Entretien") return kCouleurRencontre;
  if (type == u"Contact téléphonique") return kCouleurTelephone;
  if (type == u"Facturation / Règlement") return kCouleurFacturation;
  if (type == u"Contact E-mail") return kCouleurMail;
  return kCouleurAutre;
}

// The hour row of an event: the hour of its date text when it has a time
// (the text holds one unless midnight), else 8; kept within 8 to 19.
int LigneHeure(const QTime& t) {
  // An event at 6:30 goes to row 8 and one at 21:00 to row 19. Midnight means that no time was
  // given and also goes to row 8.
  const bool minuit = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
  return std::clamp(minuit ? 8 : t.hour(), 8, 19);
}

// The start of a day as the database stores it, "yyyy-MM-dd 00:00:00",
// written from the date's numbers (a week asks for two).
QString DebutDuJourSql(const QDate& jour) {
  int annee = 0, mois = 0, quantieme = 0;
  jour.getDate(&annee, &mois, &quantieme);
  // Four digits exactly are needed to fill the pattern below; other years are left to the general
  // conversion.
  if (annee < 1000 || annee > 9999) return Dates::DateSQL(jour);
  char16_t texte[] = u"0000-00-00 00:00:00";
  const auto deux = [&](qsizetype position, int n) {
    texte[position] = char16_t(u'0' + n / 10);
    texte[position + 1] = char16_t(u'0' + n % 10);
  };
  // 2024 is written as 20 at position 0 and 24 at position 2. The fixed width matters because the
  // statement compares dates as texts, and only padded numbers sort in time order.
  deux(0, annee / 100);
  deux(2, annee % 100);
  deux(5, mois);
  deux(8, quantieme);
  return QString(reinterpret_cast<const QChar*>(texte), 19);
}

// A company's name as a cell shows it: its first five characters. Names
// that begin with five plain ASCII bytes are read without decoding the rest.
QString DebutNom(QByteArrayView octets) {
  const qsizetype debut = std::min<qsizetype>(octets.size(), 5);
  for (qsizetype i = 0; i < debut; ++i) {
    // Cutting at five bytes would be wrong from the first accent: "Hôtel Bleu" would give "Hôte",
    // as its "ô" takes two bytes. Decoded first, it gives "Hôtel".
    if (static_cast<unsigned char>(octets[i]) >= 0x80) return QString::fromUtf8(octets).left(5);
  }
  return QString::fromLatin1(octets.data(), debut);
}

// A day as the pages write a midnight, dd/mm/yyyy, from its numbers; at most
// `longueur` characters of it (a year past 9999 has five digits).
void EcrireJour(EcriturePage& page, const QDate& jour, qsizetype longueur = -1) {
  int annee = 0, mois = 0, quantieme = 0;
  jour.getDate(&annee, &mois, &quantieme);
  // An invalid day writes nothing, as TexteDatePage returns an empty text for it. A length of -1
  // keeps the whole text.
  if (!jour.isValid() || annee < 0 || annee > 9999) {
    page.Texte(TexteDatePage(QDateTime(jour, QTime(0, 0), Qt::UTC)).left(longueur));
    return;
  }
  char16_t texte[] = u"00/00/0000";
  const auto deux = [&](qsizetype position, int n) {
    texte[position] = char16_t(u'0' + n / 10);
    texte[position + 1] = char16_t(u'0' + n % 10);
  };
  deux(0, quantieme);
  deux(3, mois);
  deux(6, annee / 100);
  deux(8, annee % 100);
  // The ordinary way always writes its ten characters; the length given counts only for the
  // unusual years handled above.
  page.Texte(QStringView(texte, 10));
}

// The fixed parts of the grid: each hour's heading cell and the empty cells.
struct MorceauxGrille {
  // Indexed by the hour itself, so the entries for 0 to 7 exist and stay empty.
  std::array<QString, 20> entetesHeures;
  const QString videSemaine = QStringLiteral("<td bgcolor=#FFFFFF>&nbsp;</td>");
  const QString videWeekEnd = QStringLiteral("<td bgcolor=#C3D9EA>&nbsp;</td>");

  MorceauxGrille() {
    for (int heure = 8; heure <= 19; ++heure) {
      entetesHeures[std::size_t(heure)] = QStringLiteral("<tr><td align=center bgcolor=#F0F0F0><font size=2>") +
                                          QChar(u'0' + heure / 10) + QChar(u'0' + heure % 10) +
                                          QStringLiteral("H00</font></td>");
    }
  }
  // Built at the first calendar asked for and kept; the pieces depend on neither user nor session,
  // so they suit every page.
  static const MorceauxGrille& Instance() {
    static const MorceauxGrille morceaux;
    return morceaux;
  }
};

}  // namespace

QString RendreCalendrier(const QDateTime& reference, const QString& utilisateur) {
  // Without a user there is no calendar to show; the statement would otherwise look for events
  // assigned to nobody.
  if (utilisateur.isEmpty()) return QString();
  const QDate jour = reference.date();
  // Counted from Sunday (1) to Saturday (7): a Sunday shows the next week.
  const int w = jour.dayOfWeek() % 7 + 1;
  // Wednesday 6 March 2024 has w = 4, so two days are taken off and the week starts on Monday the
  // 4th. Sunday the 10th has w = 1, so one day is added and Monday the 11th is shown.
  const QDate lundi = jour.addDays(2 - w);
  // The end of the week is an excluded bound: an event on Sunday at 23:59 is taken and one on the
  // next Monday at 00:00 is not.
  const QDate lundiSuivant = lundi.addDays(7);

  // The week's planned events and their companies' names in one statement.
  auto lignes = Ouvrir({QStringLiteral("SELECT e.Num, e.DateEvenement, e.Detail, s.RaisonSociale FROM Evenements e "
                                       "LEFT JOIN Societes s ON e.NumSoc > 0 AND s.Num = e.NumSoc "
                                       "WHERE e.Utilisateur = ? AND e.DateEvenement >= ? AND e.DateEvenement < ? "
                                       "AND e.DateEvenement > e.DateCreationEvt"),
                        {utilisateur, DebutDuJourSql(lundi), DebutDuJourSql(lundiSuivant)}});
  // Only a failed reading gives an empty text; a week without events still gets its empty grid and
  // its arrows.
  if (!lignes) return QString();
  // What a cell shows, written straight into the page below; a cell taken
  // again (a fifth event at one hour) shows the last.
  struct Cellule {
    // A null pointer marks a free cell; both the placing and the drawing test nothing else.
    const QString* couleur = nullptr;
    qint64 num = 0;
    QString societe;  // its first five characters, not yet escaped
  };
  // Sized so that the hour and Qt's day number index it directly. Rows 0 to 7 and column 0 are
  // never used.
  std::array<std::array<Cellule, 8>, 20> grille{};  // [hour][day 1..7]
  for (; !lignes->EstFin(); lignes->Suivant()) {
    const std::optional<JourHeure> le = LireJourHeure(lignes->Octets(1));
    if (!le) continue;
    // Qt counts Monday as 1 and Sunday as 7, which is the order of the grid's columns.
    const int colonne = le->jour.dayOfWeek();
    int heure = LigneHeure(le->heure);
    // An event whose cell is taken moves down by up to three rows, never past 19. Four events at
    // 9:00 fill rows 9, 10, 11 and 12; a fifth stops at 12 and replaces what is there. The row
    // drawn can therefore be later than the event's real hour.
    for (int essai = 0; essai < 3 && grille[std::size_t(heure)][std::size_t(colonne)].couleur && heure < 19; ++essai)
      ++heure;
    Cellule& cellule = grille[std::size_t(heure)][std::size_t(colonne)];
    // The address stays valid after the row is left, as CouleurEvenement returns one of the file's
    // constants and not a temporary.
    cellule.couleur = &CouleurEvenement(lignes->Texte(2));
    cellule.num = lignes->Entier(0);
    cellule.societe = DebutNom(lignes->Octets(3));
  }
  // A week cut short by a failure is not drawn, since missing events would look like free hours.
  if (!lignes->Erreur().description.isEmpty()) return QString();
  lignes->Fermer();

  const MorceauxGrille& morceaux = MorceauxGrille::Instance();
  const QString util = ValeurUrl(utilisateur);
  // What follows a busy cell's colour up to its event's number.
  const QString versEvenement = QStringLiteral(" onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=") + Id() +
                                QStringLiteral("&util=") + util + QStringLiteral("&Societe=reqevt");
  // The grid is some 8 KB, a full week twice as much: one buffer for the
  // whole page.
  QString texte;
  // Reserved once so that the many small writes below do not make the text grow and be copied
  // again and again.
  texte.reserve(16 * 1024);
  {
    // The writer works on the text by reference, so it is kept in a block that ends before the
    // text is returned.
    EcriturePage page(texte);
    page.Texte(kCRLF);
    page.Litteral(u"<font face=arial color=#606060><p id=Q2QdetailQ2Q></p></font></div>"
                  u"<font face=Arial color=#808080 size=1>Calendrier planning de ");
    page.Html(utilisateur);
    page.Texte(kCRLF);
    page.Litteral(u"<table width=100% border=0 bordercolor=#447DAC bgcolor=#447DAC cellpadding=0 cellspacing=1 "
                  u"align=center>\r\n<tr bgcolor=#C3D9EA>\r\n<td width=14%>&nbsp;</td><td width=14%>Lun</td><td "
                  u"width=14%>Mar</td><td width=14%>Mer</td><td width=14%>Jeu</td><td width=14%>Ven</td><td "
                  u"width=14%>Sam</td><td width=14%>Dim</td>\r\n</tr>\r\n");
    for (int heure = 8; heure <= 19; ++heure) {
      page.Texte(morceaux.entetesHeures[std::size_t(heure)]);
      for (int colonne = 1; colonne <= 7; ++colonne) {
        const Cellule& cellule = grille[std::size_t(heure)][std::size_t(colonne)];
        if (cellule.couleur) {
          page.Litteral(u"<td bgcolor=");
          page.Texte(*cellule.couleur);
          page.Texte(versEvenement);
          page.Nombre(cellule.num);
          page.Litteral(u"Q1QQ2Q><font color=#FFFFFF size=1>");
          page.Html(cellule.societe);
          page.Litteral(u"</font></td>");
        } else {
          // Columns 6 and 7 are Saturday and Sunday, shaded like the heading row.
          page.Texte(colonne >= 6 ? morceaux.videWeekEnd : morceaux.videSemaine);
        }
      }
      page.Litteral(u"</tr>\r\n");
    }
    // An arrow asks for the same user's calendar seven days from the reference date, not from the
    // Monday. A Sunday stays a Sunday, so the rule that it shows the following week moves the
    // display by exactly one week.
    const auto fleche = [&](QStringView cote, int jours, QStringView image) {
      page.Litteral(u"<td width=10% align=");
      page.Texte(cote);
      page.Litteral(u" onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=");
      page.Texte(Id());
      page.Litteral(u"&autre=1&util=");
      page.Texte(util);
      page.Litteral(u"&Societe=reqcal|");
      EcrireJour(page, jour.addDays(jours));
      page.Litteral(u"Q1QQ2Q><img src=");
      page.Texte(image);
      page.Litteral(u" width=40></td>");
    };
    page.Litteral(u"</table><br>\r\n<font color=#A0A0A0 size=1>\r\n<table width=100% border=0><tr>");
    fleche(u"left", -7, u"ret.png");
    page.Litteral(u"<td align=left><font color=#A0A0A0 size=2>Semaine<br>précédente</font></td>"
                  u"<td align=center><font color=#606060 size=1>Semaine du<br>");
    EcrireJour(page, lundi, 10);
    page.Litteral(u"<br>");
    // The last day shown is the Sunday, the day before the excluded bound.
    EcrireJour(page, lundiSuivant.addDays(-1));
    page.Litteral(u"</font></td><td><font color=#A0A0A0 size=2>semaine<br>suivante</font></td>");
    fleche(u"right", 7, u"for.png");
    page.Litteral(u"</tr></table></font>\r\n</font>\r\n");
    page.Texte(PiedPage());
    page.Texte(kCRLF);
  }
  return texte;
}

// ---------------------------------------------------------------- team, session

namespace {

// Takes the value after the first "MonEmail=" in the settings text, up to the end of that line, or
// an empty text when the key is absent. The key is searched anywhere in the text, not only at the
// start of a line.
QString MonEmail(const QString& parametres) {
  const QString cle = QStringLiteral("MonEmail=");
  const qsizetype debut = parametres.indexOf(cle);
  if (debut < 0) return QString();
  const qsizetype valeur = debut + cle.size();
  const qsizetype fin = parametres.indexOf(kCRLF, valeur);
  // When no line break follows, the length -1 takes everything to the end, so the key may also
  // stand on the last line.
  return parametres.mid(valeur, fin < 0 ? -1 : fin - valeur);
}

}  // namespace

QString RendrePageEquipe() {
  // The 'Systeme' entry is no member of the team and is kept out. The order is that of the table's
  // first column.
  auto lignes = Ouvrir({QStringLiteral("SELECT * FROM Utilisateurs WHERE Utilisateur <> 'Systeme' ORDER BY 1"), {}});
  if (!lignes) return QString();
  struct Membre {
    QString utilisateur, poste, email;
  };
  QList<Membre> membres;
  for (; !lignes->EstFin(); lignes->Suivant()) {
    membres.append({lignes->Texte(QStringLiteral("Utilisateur")), lignes->Texte(QStringLiteral("ComputerName")),
                    MonEmail(lignes->Texte(QStringLiteral("Parametres")))});
  }
  // Rows are counted, not people: a user with two workstations counts twice. With fewer than two
  // rows there is no team to show, which is why the rows are gathered before anything is written.
  if (!lignes->Erreur().description.isEmpty() || membres.size() < 2) return QString();
  lignes->Fermer();

  QString page = QStringLiteral("<table width=100% cellspacing=2 cellpadding=2 border=0>") + kCRLF;
  for (qsizetype i = 0; i < std::min<qsizetype>(membres.size(), kLimiteLignes); ++i) {
    const Membre& m = membres.at(i);
    const QString util = ValeurUrl(m.utilisateur);
    // One picture cell that sends a request code together with this member as the user; the
    // calendar and the due list differ only by code and picture.
    const auto cellule = [&](const QString& code, const QString& image) -> QString {
      return QStringLiteral("<td bgcolor=#FFFFFF onClick=Q2Qparent.location.href=Q1Qdnlclimain.php?page=") + Id() +
             QStringLiteral("&autre=1&util=") + util + QStringLiteral("&Societe=") + code +
             QStringLiteral("Q1QQ2Q onMouseOver=Q2QbgColor=Q1Q#FFEEDDQ1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#FFFFFFQ1Q;Q2Q>") +
             QStringLiteral("<img src=") + image + QStringLiteral(" width=60></td>");
    };
    page += QStringLiteral("<tr>") + kCRLF +
            QStringLiteral("<td colspan=4 style=Q2Qborder-bottom:1px solid grey;Q2Q><font face=arial color=#447DAC "
                           "size=4><br>") +
            H(m.utilisateur) + QStringLiteral(" (") + H(m.poste) + QStringLiteral(")</font></td>") + kCRLF +
            QStringLiteral("</tr><tr><td>") +
            (EstPrenomFeminin(m.utilisateur) ? QStringLiteral("<img src=femme.png width=60></td>")
                                             : QStringLiteral("<img src=homme.png width=60></td>")) +
            kCRLF + cellule(QStringLiteral("reqcal"), QStringLiteral("cal.png")) +
            cellule(QStringLiteral("reqech"), QStringLiteral("ech.png"));
    // The "@" is the only test of the address. Without it the cell shows the picture for no mail,
    // so the row keeps its number of cells.
    if (m.email.contains(u'@')) {
      page += QStringLiteral("<td onMouseOver=Q2QbgColor=Q1Q#FFEEDDQ1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#FFFFFFQ1Q;Q2Q>") +
              Lien(QStringLiteral("mailto:"), m.email) + QStringLiteral("<img src=rep.png width=60></a></td>");
    } else {
      page += QStringLiteral("<td><img src=nomail.png width=60></td>");
    }
    page += QStringLiteral("</tr>") + kCRLF;
  }
  page += QStringLiteral("</table>") + kCRLF;
  return page;
}

// Built from the shared state alone, without any statement, so it can be shown even when the
// database does not answer.
QString RendrePageSession(const QString& utilisateur) {
  const auto titre = [](const QString& texte) -> QString {
    return QStringLiteral("<tr><td bgcolor=#70A2CB>") + kCRLF + QStringLiteral("<font face=arial color=#FFFFFF size=2>") +
           texte + QStringLiteral("</td></tr>") + kCRLF;
  };
  const QStringList& log = FormRemote::Instance().Log;
  QString page = QStringLiteral("<table width=100%>") + kCRLF + titre(QStringLiteral("Vous êtes connecté en tant que")) +
                 QStringLiteral("<tr><td>") + kCRLF + QStringLiteral("<font face=arial color=#808080 size=2>Utilisateur : ") +
                 H(utilisateur) + QStringLiteral("<br>Identifiant de session : ") + Id() + QStringLiteral("<br><br>") +
                 QStringLiteral("<a href=dnlclisign.php?page=") + Id() +
                 QStringLiteral("&util=none target=_parent>Se déconnecter</a></font></font></td></tr>") + kCRLF +
                 titre(QStringLiteral("Etat actuel du serveur")) + QStringLiteral("<tr><td>") + kCRLF +
                 QStringLiteral("<font face=arial color=#808080 size=2>En marche<br></font></td></tr>") + kCRLF +
                 titre(QStringLiteral("Dernières requetes sur le serveur")) + QStringLiteral("<tr><td>") + kCRLF +
                 QStringLiteral("<font face=arial color=#808080 size=2>");
  // The last ten entries in the order they were made: with 25 entries, numbers 15 to 24; with 3,
  // all of them, as the start is never below 0.
  for (qsizetype i = std::max<qsizetype>(0, log.size() - 10); i < log.size(); ++i) {
    page += H(log.at(i)) + QStringLiteral("<br>") + kCRLF;
  }
  // Stopping the server takes two touches: the first only unfolds the hidden row "stop", and the
  // second, in that row, sends the request.
  page += QStringLiteral("</font></td></tr>") + kCRLF + titre(QStringLiteral("Arret du serveur")) +
          QStringLiteral("<tr><td bgcolor=#FFEEDD onClick=Q2QAfficher(Q1QstopQ1Q)Q2Q>") + kCRLF +
          QStringLiteral("<font face=arial color=#FF1010 size=2>Cliquer ici pour arrêter le serveur</font></td></tr>") + kCRLF +
          QStringLiteral("<tr id=Q2QstopQ2Q style=Q2Qdisplay:none;Q2Q><td bgcolor=#FFEEDD "
                         "onClick=Q2Qparent.location.href=Q1Qdnlclimain.php?page=") +
          Id() + QStringLiteral("&util=") + ValeurUrl(utilisateur) + QStringLiteral("&Societe=reqstpQ1QQ2Q>") + kCRLF +
          QStringLiteral("<font face=arial color=#FF1010 size=2><b>Cliquer ici pour confirmer l'arrêt du serveur<br>"
                         "Attention, il ne vous sera pas possible de le relancer depuis votre smartphone</b></font>"
                         "</td></tr>") +
          kCRLF;
  page += QStringLiteral("</table>") + kCRLF + PiedPage() + kCRLF;
  return page;
}

// ---------------------------------------------------------------- event

namespace {

// The characters a mail text may hold that would make markup, kept as
// private characters while the text is cleaned and cut with the page's own
// "<br>", and written as their entities at the end.
constexpr char16_t kProteges[] = {u'&', u'<', u'>', u'"', u'Q'};
// Entry i is the entity of entry i in the table above and of the private character 0xE000 + i; the
// three must keep the same order and count.
const char* const kEntitesProteges[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#81;"};

QString Proteger(const QString& texte) {
  QString sortie = texte;
  for (QChar& c : sortie) {
    // A private character already in the stored text would come out as an entity it never was, so
    // it becomes a blank first.
    if (c.unicode() >= 0xE000 && c.unicode() < 0xE005) c = u' ';
    for (int i = 0; i < 5; ++i) {
      if (c == QChar(kProteges[i])) c = QChar(char16_t(0xE000 + i));
    }
  }
  return sortie;
}

// The reverse step: the private characters become entities and the rest passes unchanged,
// including the "<br>" and "<hr>" added in between. It is therefore the last step before a piece
// joins the page.
QString Liberer(const QString& texte) {
  QString sortie;
  sortie.reserve(texte.size() + 16);
  for (const QChar c : texte) {
    if (c.unicode() >= 0xE000 && c.unicode() < 0xE005) sortie += QLatin1String(kEntitesProteges[c.unicode() - 0xE000]);
    else sortie += c;
  }
  return sortie;
}

// Steps 4a to 4e of a mail's text: cleaned, its header lines written in
// bold, the rest after them.
QString CorpsMail(const QString& detail, const QString& utilisateur) {
  const QString br = QStringLiteral("<br>");
  // The stored characters are protected before the line breaks become "<br>", or those tags would
  // be protected too and shown as text.
  QString t = Proteger(detail);
  t.replace(kCRLF, br);
  t.replace(QStringLiteral("o4"), QStringLiteral("'"));
  t.remove(u'\\');
  t.replace(QStringLiteral("''"), QStringLiteral("'"));
  t.remove(u'_');
  t.remove(QStringLiteral("(1)"));
  t.remove(QStringLiteral("(2)"));
  t.remove(QStringLiteral("RE:"));
  t.replace(QStringLiteral("l '"), QStringLiteral("l'"));
  for (int passe = 0; passe < 4; ++passe) {
    t.replace(QStringLiteral("<br><br>"), br);
    t.replace(QStringLiteral("<br> <br>"), br);
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
  }
  QString page = QStringLiteral("<td><font face=arial size=2 color=0>") + kCRLF;
  // A mail sent keeps its recipient, its subject and perhaps its copies in its first three lines.
  // They are looked for in the first 200 characters only, so a long line can be cut short in the
  // heading.
  if (t.contains(QStringLiteral("Envoi E-mail à"))) {
    const QStringList morceaux = t.left(200).split(br);
    page += QStringLiteral("<b>De : ") + H(utilisateur) + br + kCRLF;
    if (!morceaux.isEmpty()) {
      const QString premier = morceaux.at(0);
      const qsizetype a = premier.indexOf(u'à');
      // Skips the "à" and the blank after it: in "Envoi E-mail à Contact" the "à" is at 13, and
      // what is kept starts at 15, "Contact".
      page += QStringLiteral("A : ") + Liberer(a >= 0 ? premier.mid(a + 2) : premier.mid(1)) + br + kCRLF;
    }
    if (morceaux.size() > 1) page += QStringLiteral("Sujet : ") + Liberer(morceaux.at(1)) + br + kCRLF;
    if (morceaux.size() > 2 && morceaux.at(2).contains(QStringLiteral("Copie :"))) page += Liberer(morceaux.at(2)) + kCRLF;
    page += QStringLiteral("</b><hr>") + kCRLF;
  }
  if (t.contains(QStringLiteral("Creation auto par E-mail")) || t.contains(QStringLiteral("Réception E-mail de"))) {
    // Done on the text itself before it is split, so the heading lines and the search below both
    // see the short form.
    t.replace(QStringLiteral("Réception E-mail de"), QStringLiteral("De"));
    const QStringList morceaux = t.left(200).split(br);
    page += QStringLiteral("<b>");
    // Of the first eight lines, those holding " :" are taken as header lines and repeated in bold;
    // the others are passed over.
    for (qsizetype i = 0; i < morceaux.size() && i <= 7; ++i) {
      if (morceaux.at(i).contains(QStringLiteral(" :"))) page += Liberer(morceaux.at(i)) + br;
    }
    page += QStringLiteral("</b><hr>") + kCRLF;
  }
  // Tells whether the first occurrence of the mark lies within the first 59 characters, positions
  // 0 to 58.
  const auto dansLeDebut = [&](const QString& marque) {
    const qsizetype position = t.indexOf(marque);
    return position >= 0 && position <= 58;
  };
  // Drops leading lines while the beginning still looks like a header: "De : x", "Sujet : y",
  // "Bonjour" loses two lines and stops at the third, which has no colon. It also stops when no
  // break is left, so the last line is kept. The limit of seven bounds what a body with early
  // colons can lose.
  for (int passe = 0; passe < 7; ++passe) {
    const bool entete = (t.size() > 100 && t.contains(QStringLiteral("Envoi E-mail à"))) || dansLeDebut(QStringLiteral(":")) ||
                        dansLeDebut(QStringLiteral("PJ="));
    const qsizetype saut = t.indexOf(br);
    if (!entete || saut < 0) break;
    t = t.mid(saut + br.size());
  }
  // A sender line still in the body gets a rule above it. The tag passes through Liberer untouched
  // because the protection was applied earlier.
  t.replace(QStringLiteral("De : "), QStringLiteral("<hr>De :"));
  page += Liberer(t) + QStringLiteral("</font>") + kCRLF;
  return page;
}

}  // namespace

QString RendrePageEvenement(qint64 numEvt) {
  auto l = Ligne(QStringLiteral("Evenements"), numEvt);
  if (!l || l->EstFin()) return QString();
  const qint64 numSoc = l->Entier(QStringLiteral("NumSoc"));
  const QString detail = l->Texte(QStringLiteral("Detail"));
  const QString dateEvenement = l->Texte(QStringLiteral("DateEvenement"));
  const QString dateCreation = l->Texte(QStringLiteral("DateCreationEvt"));
  const QString utilisateur = l->Texte(QStringLiteral("Utilisateur"));
  // The values needed are copies by now, and the row is released before the company's is read.
  l->Fermer();
  QString societe;
  if (numSoc > 0) {
    // A company that cannot be read or no longer exists leaves the name empty; the event is shown
    // all the same.
    if (auto s = Ligne(QStringLiteral("Societes"), numSoc); s && !s->EstFin()) societe = s->Texte(QStringLiteral("RaisonSociale"));
  }
  const QString id = Id();
  const QString num = QString::number(numEvt);
  QString page = QStringLiteral("<font face=arial size=2 color=#FFB011><b>Détail de lQ1Qévènement</b></font><br>") + kCRLF +
                 QStringLiteral("<font face=arial size=6 color=#808080>") + H(TypeEvenement(detail)) +
                 QStringLiteral("</font><br>") + kCRLF + QStringLiteral("<table width=100% cellspacing=5 cellpadding=3>") +
                 kCRLF +
                 QStringLiteral("<td valign=top width=5% style=Q2Qborder-right:1px solid grey;Q2Q><img src=evtsmall.png "
                                "height=20 width=20 vspace=3></td>") +
                 kCRLF;
  // The text alone tells a mail from any other event: "E-mail" anywhere in it selects the mail
  // layout, which shows no event date of its own.
  if (detail.contains(QStringLiteral("E-mail"))) {
    page += CorpsMail(detail, utilisateur);
  } else {
    const QDateTime le = LireInstant(dateEvenement);
    page += (le.isValid() && le > Maintenant().addDays(1000))
                ? QString(QStringLiteral("<td><font face=arial size=2 color=#808080><b>Tâche à faire<br>") + kCRLF)
                : QString(QStringLiteral("<td><font face=arial size=2 color=#808080><b>") + TexteDatePage(dateEvenement) +
                          QStringLiteral("<br>") + kCRLF);
    page += QStringLiteral("Evènement affecté à ") + H(utilisateur) + QStringLiteral("</b><br><br>") + kCRLF +
            H(detail).replace(kCRLF, QStringLiteral("<br>")) + QStringLiteral("</font>") + kCRLF;
  }
  const bool fait = detail.contains(QStringLiteral("Tâche exécutée"));
  const QString cellule = QStringLiteral("<td><font face=arial size=1 color=#C0C0C0>");
  const QString suite = QStringLiteral("</td><td><font face=arial size=1 color=#C0C0C0>");
  page += QStringLiteral("</td></tr></table>") + kCRLF + QStringLiteral("<table width=100% border=0 align=center><tr>") + kCRLF;
  page += cellule + QStringLiteral("<a href=dnlcliwrite.php?page=") + id + QStringLiteral("&numsoc=") + QString::number(numSoc) +
          QStringLiteral("&libsoc=") + ValeurUrl(societe) +
          QStringLiteral("><img src=add.png width=60 height=60></a><br>Nouveau</td>") + kCRLF;
  // A finished task or a received mail is not to be changed, so its picture is the greyed one and
  // carries no link.
  page += cellule + ((fait || detail.contains(QStringLiteral("Réception E-mail")))
                         ? QStringLiteral("<img src=majdisable.png width=60><br>Modifier")
                         : QStringLiteral("<a href=dnlclimain.php?page=") + id + QStringLiteral("&Societe=evtmaj") + num +
                               QStringLiteral(" TARGET=Q2Q_parentQ2Q><img src=maj.png width=60></a><br>Modifier")) +
          kCRLF;
  // An event dated at the very moment of its creation records something that happened, so there is
  // nothing left to mark as done. The two stored texts are compared as they are, to the second.
  page += suite + ((fait || dateEvenement == dateCreation)
                       ? QStringLiteral("<img src=faitdisable.png width=60><br>Effectué")
                       : QStringLiteral("<a href=dnlclimain.php?page=") + id + QStringLiteral("&Societe=evtfai") + num +
                             QStringLiteral(" TARGET=Q2Q_parentQ2Q><img src=fait.png width=60></a><br>Effectué")) +
          kCRLF;
  page += suite + QStringLiteral("<a href=dnlclimain.php?page=") + id + QStringLiteral("&Societe=evtdel") + num +
          QStringLiteral(" TARGET=Q2Q_parentQ2Q><img src=del.png width=60></a><br>Supprimer") + kCRLF +
          QStringLiteral("</td></tr></table></font>");
  if (numSoc > 0) page += RendreEnteteSociete(numSoc);
  // The calendar picture opens the week of this event for the user it is assigned to, not for the
  // one who is looking.
  page += QStringLiteral("<HR><img src=ret.png width=60 onClick=Q2Qhistory.back()Q2Q>&nbsp;") + kCRLF +
         QStringLiteral("<img src=cal.png width=60 onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=") + id +
         QStringLiteral("&util=") + ValeurUrl(utilisateur) + QStringLiteral("&Societe=reqcal|") + TexteDatePage(dateEvenement) +
         QStringLiteral("Q1QQ2Q>&nbsp;") + kCRLF + QStringLiteral("<a href=dnlclimain.php?page=") + id +
         QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60></a>") + kCRLF;
  return page;
}

namespace {

// A value of the form's fields: escaped, its apostrophes written "&apos;",
// which the entity step leaves alone (it turns "'" into "&acute;"), so that
// the phone posts back the stored value: a company or a user whose name holds
// an apostrophe is found again when the form is saved. The letters the entity
// step simplifies (ô, ï, î, ñ, ç) are written as numeric references for the
// same reason: "Zoé L'Hôte" must not come back as "Zoé L'Hote".
QString ValeurChamp(const QString& valeur) {
  // The escaping comes first; done after, it would turn the "&" of "&apos;" into an entity of its
  // own and the field would show the code.
  QString champ = H(valeur).replace(u'\'', QStringLiteral("&apos;"));
  // "ô" is written "&#244;", which the browser shows and posts back as "ô".
  for (const char16_t lettre : {u'ô', u'ï', u'î', u'ñ', u'ç'})
    champ.replace(QChar(lettre), QStringLiteral("&#%1;").arg(int(lettre)));
  return champ;
}

}  // namespace

namespace {

// The form with its values (the change or creation of one event).
QString FormulaireEvenement(qint64 numEvt, const SaisieEvenement& saisie);

// A token of one form: the write it leads to is made once, however often
// it is sent again.
QString NouveauJeton() {
  // Sixteen random bytes give 32 hexadecimal characters, within the 8 to 64 letters and digits
  // that JetonValide accepts when the form comes back.
  unsigned char octets[16];
  // Without the library there is no token. The form still works, but EnregistrerEvenementWA
  // ignores an empty token and cannot recognise a second sending.
  if (sodium_init() < 0) return QString();
  randombytes_buf(octets, sizeof octets);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(octets), sizeof octets).toHex());
}

}  // namespace

// The pattern checks the shape and QDate the calendar: "29/02/2024" is accepted, "31/02/2024" is
// refused. EnregistrerEvenementWA uses the same test on the day posted back.
bool DateReelle(const QString& date) {
  static const QRegularExpression kJour(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
  const QRegularExpressionMatch m = kJour.match(date.trimmed());
  return m.hasMatch() && QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// Accepts "9:05" and "23:59:59" and refuses "25:00". The rule is the one LireHeure applies when
// the form is saved; if the two differed, the form could propose an hour that is then refused.
bool HeureReelle(const QString& heure) {
  static const QRegularExpression kHeure(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const QRegularExpressionMatch m = kHeure.match(heure.trimmed());
  return m.hasMatch() && m.captured(1).toInt() <= 23 && m.captured(2).toInt() <= 59 &&
         (m.captured(3).isEmpty() || m.captured(3).toInt() <= 59);
}

// Prepares the form's values from one of three sources: the stored event, a free text whose
// company is not known yet, or just what the caller gives. The company's number goes both ways: it
// is replaced by the event's own or by the one found. An empty result means that the database
// could not be read.
QString RendreFormulaireEvenement(qint64 numEvt, qint64& numSoc, const QString& texteEntree, const QString& utilisateurEntree,
                                  const QString& societeEntree) {
  QString texte = texteEntree;
  QString utilisateur = utilisateurEntree;
  QString societe;
  QString date;
  QString heure;
  bool dateVide = false;
  if (numEvt > 0) {
    auto l = Ligne(QStringLiteral("Evenements"), numEvt);
    if (!l) return QString();
    if (!l->EstFin()) {
      texte = l->Texte(QStringLiteral("Detail"));
      utilisateur = l->Texte(QStringLiteral("Utilisateur"));
      numSoc = l->Entier(QStringLiteral("NumSoc"));
      const QString jour = TexteDatePage(l->Texte(QStringLiteral("DateEvenement")));
      // In "05/03/2024 14:30:00" the first ten characters are the day and the five from position
      // 11 are "14:30". A midnight has no time part, so the hour stays empty.
      date = jour.left(10);
      heure = jour.mid(11, 5);
    }
  } else if (!texte.isEmpty() && numSoc <= 0) {
    if (!societeEntree.isEmpty()) {
      // Only what precedes the first backslash counts as the name; it stays in the field even when
      // no company matches it.
      societe = societeEntree.section(u'\\', 0, 0);
      QString motif = societe;
      // The wildcards of LIKE are made literal, the backslash first, or it would double those
      // added for "%" and "_". The "%" that means "anything after" is joined later: "50%" gives
      // "50\%%".
      motif.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
      const std::shared_ptr<Base> base = BaseDuServeur();
      if (!base) return QString();
      const ValeurLue trouvee = base->Valeur(
          QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE ? ESCAPE '\\' ORDER BY Num LIMIT 1"),
          {QString(motif + u'%')});
      if (trouvee.Echec()) return QString();
      // When nothing matches, the number keeps the value the caller gave, and the form shows the
      // name as it was entered.
      if (trouvee.Trouvee()) numSoc = trouvee.valeur.toLongLong();
    } else {
      numSoc = TrouverSocietesPossibles(texte);
    }
    date = InterpreterDate(texte);
    heure = InterpreterHeure(texte);
    // A day or a time the text names that does not exist ("le 31 février",
    // "à 25h") is not proposed: the field is left for the user to fill.
    if (!DateReelle(date)) {
      date.clear();
      // Remembers that the date was refused, so that the step below does not fill the empty field
      // with today's date.
      dateVide = true;
    }
    if (!HeureReelle(heure)) heure.clear();
  }
  // A name entered by the user is kept as typed; the stored one is read only when there is a
  // number and no name yet.
  if (societe.isEmpty() && numSoc > 0) {
    auto s = Ligne(QStringLiteral("Societes"), numSoc);
    if (!s) return QString();
    if (!s->EstFin()) societe = s->Texte(QStringLiteral("RaisonSociale"));
  }
  if (date.isEmpty() && !dateVide) date = TexteDatePage(QDateTime(Horloge::Aujourdhui(), QTime(0, 0), Qt::UTC));
  const QDate jour = QDate::fromString(date.left(10), QStringLiteral("dd/MM/yyyy"));
  // Beyond 1000 days the date stands for a task without a day, so the field shows words in its
  // place, as the lists do.
  if (jour.isValid() && jour > Horloge::Aujourdhui().addDays(1000)) date = QStringLiteral("Indéterminée (tâche)");
  return FormulaireEvenement(numEvt, {societe, date, heure, utilisateur, texte, NouveauJeton()});
}

// Shows a form again with the values the user typed, without reading the event anew, so a refused
// entry can be corrected.
QString RendreFormulaireSaisi(qint64 numEvt, const SaisieEvenement& saisie) {
  SaisieEvenement valeurs = saisie;
  // An existing token is kept, so the corrected form is still the same write; only a form that has
  // none gets a new one.
  if (valeurs.jeton.isEmpty()) valeurs.jeton = NouveauJeton();
  return FormulaireEvenement(numEvt, valeurs);
}

namespace {

// Writes the form from values already settled by its two callers. It also acts on the shared
// state: the list of possible companies is used up here, and the users are loaded if they are
// missing.
QString FormulaireEvenement(qint64 numEvt, const SaisieEvenement& saisie) {
  FormRemote& etat = FormRemote::Instance();
  const QString& societe = saisie.societe;
  const QString& date = saisie.date;
  const QString& heure = saisie.heure;
  const QString& utilisateur = saisie.utilisateur;
  const QString& texte = saisie.detail;
  const QString id = Id();
  const QString style = QStringLiteral("border:0px; background-color:#C3D9EA; width:97%;");
  QString page = QStringLiteral("<div width=100% style=Q2Qdisplay:block; background-color:white; border-radius:4px;Q2Q>") +
                 QStringLiteral("<form method=Q2QPOSTQ2Q name=Q2QMaFormQ2Q action=Q2Qdnlcliwritemaj.php?page=") + id +
                 QStringLiteral("Q2Q>") + kCRLF +
                 QStringLiteral("<font face=arial size=3 color=#FFB011><b><br>&nbsp;Détail de l'évènement</b></font><br>") +
                 kCRLF + QStringLiteral("<font face=arial size=5 color=#808080>&nbsp;") + H(TypeEvenement(texte)) +
                 QStringLiteral("<br>") + kCRLF + QStringLiteral("<table border=0 width=95% cellspacing=1>") + kCRLF;
  // The row is hidden, not left out, so the event's number and the token are posted back with the
  // fields the user sees.
  page += QStringLiteral("<tr style=Q2Qdisplay:noneQ2Q><td align=right>NumEvt</font></td>") + kCRLF +
          QStringLiteral("<td><input type=Q2QtextQ2Q name=Q2QNumEvtQ2Q value=Q2Q") + QString::number(numEvt) +
          QStringLiteral("Q2Q><input type=Q2QhiddenQ2Q name=Q2QJetonQ2Q value=Q2Q") + ValeurChamp(saisie.jeton) +
          QStringLiteral("Q2Q></td></tr>") + kCRLF;
  page += QStringLiteral("<tr><td align=right><font color=#808080>Société</font></td>") + kCRLF;
  // The list of possible companies becomes a choice only up to 1500 characters of names in all; a
  // longer one gives the plain text field.
  if (!etat.ListeSocPossibles.isEmpty() && etat.ListeSocPossibles.size() <= 1500) {
    page += QStringLiteral("<td><select name=Q2QSocQ2Q style=Q2Q") + style + QStringLiteral("Q2Q>") + kCRLF +
            QStringLiteral("<OPTION>") + ValeurChamp(societe) + QStringLiteral("</OPTION>") + kCRLF;
    const QStringList candidats = etat.ListeSocPossibles.split(u';');
    // Each name ends with ";", so the last piece of the split is what follows the final one and is
    // skipped: "A;B;" gives "A", "B" and an empty piece, and two options.
    for (qsizetype i = 0; i + 1 < candidats.size(); ++i) page += QStringLiteral("<OPTION>") + ValeurChamp(candidats.at(i)) + QStringLiteral("</OPTION>") + kCRLF;
    page += QStringLiteral("</select></td>") + kCRLF;
    // Offered once: the next form is a plain field again.
    etat.ListeSocPossibles.clear();
  } else {
    page += QStringLiteral("<td><input type=Q2QtextQ2Q name=Q2QSocQ2Q style=Q2Qborder:0px; width=100%; "
                           "background-color:#C3D9EA;Q2Q value=Q2Q") +
            ValeurChamp(societe) + QStringLiteral("Q2Q></td></tr>") + kCRLF;
  }
  page += QStringLiteral("<tr><td align=right><font color=#808080>Date</font></td>") + kCRLF;
  const QString champDate = QStringLiteral("<td><input type=Q2QtextQ2Q name=Q2QDateEvtQ2Q style=Q2Qborder:0px; width=100%; "
                                           "background-color:#C3D9EA;Q2Q  value=Q2Q");
  page += champDate + ValeurChamp(date) + QStringLiteral("Q2Q></td></tr>") + kCRLF;
  // The present hour is the first option and so the one selected, even when it is empty or not on
  // a half hour, such as 14:10.
  page += QStringLiteral("<tr><td align=right><font color=#808080>Heure</font></td>") + kCRLF +
          QStringLiteral("<td><select name=Q2QHeureQ2Q style=Q2Q") + style + QStringLiteral("Q2Q value=Q2Q") + H(heure) +
          QStringLiteral("Q2Q>") + kCRLF + QStringLiteral("<OPTION>") + H(heure) + QStringLiteral("</OPTION>") + kCRLF;
  // Counts in half hours: 16 is 08:00, 17 is 08:30, and 38 is 19:00, the last one offered.
  for (int demi = 16; demi <= 38; ++demi) {
    page += QStringLiteral("<OPTION>%1:%2</OPTION>").arg(demi / 2, 2, 10, QLatin1Char('0')).arg(demi % 2 ? QStringLiteral("30") : QStringLiteral("00")) + kCRLF;
  }
  page += QStringLiteral("</select>") + kCRLF + QStringLiteral("</td></tr>") + kCRLF;
  page += QStringLiteral("<tr><td align=right><font color=#808080>Utilisateur</font></td>") + kCRLF;
  if (etat.ListeUtil.isEmpty()) ChargerUtilisateurs();
  page += QStringLiteral("<td><SELECT name=Q2QUtilisateurQ2Q style=Q2Q") + style + QStringLiteral("Q2Q>") + QStringLiteral("<OPTION>") +
          ValeurChamp(utilisateur) + QStringLiteral("</OPTION>") + kCRLF;
  for (const QString& nom : etat.ListeUtil) {
    // The event's user is already the first option, so the same name is not offered twice,
    // whatever its case.
    if (nom.toUpper() != utilisateur.toUpper()) page += QStringLiteral("<OPTION>") + ValeurChamp(nom) + QStringLiteral("</OPTION>") + kCRLF;
  }
  page += QStringLiteral("</SELECT>") + kCRLF + QStringLiteral("</td></tr>") + kCRLF;
  QString zone = texte;
  // Backslashes are taken out here as EnregistrerEvenementWA does on saving, so the user sees the
  // text as it will be kept.
  zone.remove(u'\\');
  page += QStringLiteral("<tr><td colspan=2 align=center><font color=#808080>_____ Detail _____</font></td></tr>") + kCRLF +
          QStringLiteral("<tr><td colspan=2><TEXTAREA name=Q2QDetailQ2Q cols=30 rows=6 style=Q2Qborder:0px; width=100%; "
                         "background-color:#C3D9EA;Q2Q >") +
          ValeurChamp(zone) + QStringLiteral("</TEXTAREA></td></tr>") + kCRLF;
  page += QStringLiteral("<tr><td align=right>&nbsp;</font></td>") + kCRLF +
          QStringLiteral("<td><input type=Q2QsubmitQ2Q name=Q2QOKQ2Q value=Q2QValiderQ2Q>&nbsp;<INPUT type=Q2QbuttonQ2Q "
                         "value=Q2QAnnulerQ2Q onClick=Q2Qparent.location.href=Q1Qdnlclimain.php?page=") +
          id + QStringLiteral("Q1Q;Q2Q></td></tr>") + kCRLF + QStringLiteral("</table>") + kCRLF + QStringLiteral("</form>") + kCRLF +
          QStringLiteral("<HR border=1 color=#E0E0E0 width=95%>&nbsp;<img src=ret.png width=60 "
                         "onClick=Q2Qhistory.back()Q2Q>&nbsp;<a href=dnlclimain.php?page=") +
          id + QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60></a>") + kCRLF + QStringLiteral("</div>");
  return page;
}

}  // namespace

}  // namespace remote
