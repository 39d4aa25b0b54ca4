/*
 * Turns a captured web page or a pasted text into ";"-separated company and contact records. The
 * raw text is searched for the page's address, then cleaned, framed and split into lines. A first
 * pass over the lines completes a Page, which holds the guessed company and the choice between one
 * record and a listing. One reader then merges the whole text into a single record, while the
 * other moves down the lines and writes a record for an address block or a name-and-title pair.
 * Both count on the frame for their look-back and look-ahead.
 */
#include "events/AnalyseContenu.h"

#include "core/TraitementChaines.h"
#include "events/ExtracteursLignes.h"
#include "events/NettoyageContenu.h"

#include <array>

namespace AnalyseDesContenus {

namespace {

using TraitementChaines::EstPrenom;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserTexte;
using TraitementChaines::SocieteDepuisEmail;

const QString kCRLF = QStringLiteral("\r\n");

// The lines of the framed text: two framing lines at each end, so that every
// rule may look one line back and two ahead. A line outside the text reads as
// empty, which no rule accepts.
class Lignes {
 public:
  // The cleaned text carries " RC " between its lines. With the frame, two lines A and B split
  // into "", "R", A, B, "R", "": the first real line has index 2 and the last has size minus 3,
  // here 3.
  explicit Lignes(const QString& cadre) : m_lignes(cadre.split(QStringLiteral(" RC "))) {}
  const QString& operator[](qsizetype i) const {
    static const QString vide;
    return i >= 0 && i < m_lignes.size() ? m_lignes.at(i) : vide;
  }
  bool Existe(qsizetype i) const { return i >= 0 && i < m_lignes.size(); }
  qsizetype DerniereUtile() const { return m_lignes.size() - 3; }

 private:
  QStringList m_lignes;
};

enum class Mode { UneFiche, Liste };

struct Page {
  Mode mode = Mode::UneFiche;
  QString societeSupposee;
};

bool ContientUn(QStringView texte, std::initializer_list<QStringView> mots) {
  for (QStringView mot : mots) {
    if (texte.contains(mot)) return true;
  }
  return false;
}

QString Apres(const QString& texte, QChar separateur) {
  // Without the separator the result is empty, whereas Avant below returns the whole text.
  // BlocAdresse uses both, so a postcode line without a blank gives a code and no town.
  const qsizetype position = texte.indexOf(separateur);
  return position < 0 ? QString() : texte.mid(position + 1);
}

QString Avant(const QString& texte, QChar separateur) {
  const qsizetype position = texte.indexOf(separateur);
  return position < 0 ? texte : texte.left(position);
}

// The page's address: a directory or search page lists companies; another
// host names the company. A host without a second dot gives no name.
void LireAdresse(const QString& texte, Page& page) {
  const QString fenetre = texte.contains(u"http") ? texte.mid(5, 100) : QString();
  if (!fenetre.contains(u"//")) return;
  QString etiquette;
  const qsizetype point = fenetre.indexOf(u'.');
  if (point >= 0) {
    const qsizetype suivant = fenetre.indexOf(u'.', point + 1);
    if (suivant >= 0) etiquette = NormaliserTexte(fenetre.mid(point + 1, suivant - point - 1));
  }
  // "SOCIETE" must be the whole label, so a company whose name merely contains that word is not
  // taken for a directory. The other words match anywhere in the label.
  const bool annuaire =
      etiquette == u"SOCIETE" || ContientUn(etiquette, {u"GOOGLE", u"PAGES", u"ANNUAIRE", u"VIADEO", u"118218"});
  if (annuaire || ContientUn(fenetre, {u"company", u"annonce", u"tableau", u"annuaire"})) {
    page.mode = Mode::Liste;
  } else {
    page.societeSupposee = etiquette;
  }
}

// Company-name labels and the first e-mail address guess the company; two
// different names under "SOCIETE" labels make the page a listing.
void PreParcourir(const Lignes& lignes, Page& page) {
  bool emailVu = false;
  for (qsizetype i = 2; i <= lignes.DerniereUtile(); ++i) {
    const QString& ligne = lignes[i];
    // The raw line below replaces the guess before the test further down, so under this label the
    // extracted name is compared with its own line and not with an earlier company.
    if (ligne == u"RAISON SOCIALE") page.societeSupposee = lignes[i + 1];
    const QString email = ExtraireEmail(ligne);
    if (!email.isEmpty() && !emailVu) {
      emailVu = true;
      page.societeSupposee = SocieteDepuisEmail(email);
    }
    if (ligne == u"SOCIETE" || ligne == u"RAISON SOCIALE") {
      const QString nom = ExtraireRaisonSociale(lignes[i + 1]);
      if (nom.isEmpty()) continue;
      // The guess may also stem from the page's address or an e-mail address. With DUPONT guessed
      // there and MARTIN read under "SOCIETE", the page becomes a listing.
      if (!page.societeSupposee.isEmpty() && nom != page.societeSupposee) {
        page.mode = Mode::Liste;
      } else {
        page.societeSupposee = nom;
      }
    }
  }
}

void SiVide(QString& champ, const QString& valeur) {
  if (champ.isEmpty()) champ = valeur;
}

template <std::size_t N>
QString Enregistrement(const std::array<QString, N>& champs) {
  QString ligne;
  for (std::size_t k = 0; k < N; ++k) {
    if (k) ligne += u';';
    ligne += champs[k];
  }
  return ligne + kCRLF;
}

// One-record fields.
enum ChampFiche {
  // The order here is the column order of the record. The last enumerator gives the array its
  // size, so a new field must go before it.
  FRaisonSociale, FNom, FPrenom, FFonction, FAdresse1, FCP, FVille, FTelephone, FFax, FMobile, FEmail, FSiteWeb,
  FSiret, FFree1, FNaf, FStatutJuridique, kChampsFiche
};

QString UneFiche(const QString& cadre, const Lignes& lignes, const Page& page) {
  std::array<QString, kChampsFiche> f;
  const qsizetype www = cadre.indexOf(u"//WWW.");
  if (www >= 0) {
    const qsizetype debut = cadre.indexOf(u"WWW.", www);
    const qsizetype blanc = cadre.indexOf(u' ', debut);
    QString site = cadre.mid(debut, blanc < 0 ? -1 : blanc - debut);
    if (site.endsWith(u'/')) site.chop(1);
    f[FSiteWeb] = site.toLower();
  }

  for (qsizetype i = 2; i <= lignes.DerniereUtile(); ++i) {
    const QString& ligne = lignes[i];
    const QString email = ExtraireEmail(ligne);
    if (!email.isEmpty()) {
      SiVide(f[FEmail], email);
      if (f[FEmail].endsWith(u'.')) f[FEmail].chop(1);
      const QString societe = SocieteDepuisEmail(f[FEmail]);
      SiVide(f[FRaisonSociale], societe);
      SiVide(f[FRaisonSociale], page.societeSupposee);
      // The part before "@" stands in for the name. It fills the field before ExtraireNomContact
      // is asked, so a contact line further down no longer replaces it.
      SiVide(f[FNom], NomPropre(NormaliserTexte(Avant(f[FEmail], u'@'))));
      if (!societe.isEmpty()) f[FSiteWeb] = QStringLiteral("www.") + Apres(f[FEmail], u'@');
    }
    if (ligne.size() == 14 && NombreEnTete(ligne) > 0) f[FSiret] = ligne;
    if (ligne == u"ACTIVITE") {
      f[FFree1] = lignes[i + 1];
      if (NombreEnTete(lignes[i + 2]) > 1000) f[FNaf] = lignes[i + 2];
    }
    if (ligne == u"GERANT") SiVide(f[FFonction], ligne);
    if (ligne == u"SOCIETE A RESPONSABILITE LIMITEE") f[FStatutJuridique] = QStringLiteral("SARL");
    SiVide(f[FTelephone], ExtraireTelephone(ligne));
    SiVide(f[FAdresse1], ExtraireAdresse(ligne));
    SiVide(f[FFonction], ExtraireFonction(ligne));
    SiVide(f[FNom], ExtraireNomContact(ligne));
    // Ten characters fit "0612345678" and fourteen fit "06 12 34 56 78" with its four separators.
    if (f[FMobile].isEmpty() && (ligne.startsWith(u"06") || ligne.startsWith(u"07")) &&
        (ligne.size() == 10 || ligne.size() == 14))
      f[FMobile] = ligne;
    if (!ExtraireCPVille(ligne).isEmpty() && f[FCP].isEmpty()) {
      f[FCP] = ligne.left(5);
      f[FVille] = ligne.mid(5);
      SiVide(f[FAdresse1], lignes[i - 1]);
    }
  }

  if (f[FEmail].isEmpty() && !f[FSiteWeb].isEmpty()) f[FEmail] = QStringLiteral("webmaster@") + Apres(f[FSiteWeb], u'.');
  f[FEmail] = Avant(f[FEmail], u'/');
  // This replaces what the loop stored. The company comes from the e-mail address, else from the
  // page's guess, else from a short first line that does not begin with a number.
  f[FRaisonSociale] = SocieteDepuisEmail(f[FEmail]);
  SiVide(f[FRaisonSociale], page.societeSupposee);
  const QString& premiere = lignes[2];
  if (f[FRaisonSociale].isEmpty() && premiere.size() >= 3 && premiere.size() <= 24 && NombreEnTete(premiere) == 0)
    f[FRaisonSociale] = premiere;
  if (f[FNom].contains(u' ') && f[FPrenom].isEmpty()) {
    const QStringList mots = Mots(f[FNom]);
    f[FPrenom] = mots.at(0);
    f[FNom] = mots.size() >= 3 ? mots.at(1) + u' ' + mots.at(2) : mots.at(1);
  }
  return f[FRaisonSociale].isEmpty() ? QString() : Enregistrement(f);
}

// Listing fields.
enum ChampListe {
  LRaisonSociale, LNom, LPrenom, LFonction, LAdresse1, LCP, LVille, LTelephone, LFax, LMobile, LEmail, LSiteWeb,
  LSiret, kChampsListe
};
using Fiche = std::array<QString, kChampsListe>;

// The number written as the former engine wrote a number into text: an
// integer without leading zeros, else its shortest decimal form.
QString EnTexte(double nombre) {
  if (nombre == double(qint64(nombre)) && nombre < 1e15) return QString::number(qint64(nombre));
  return QString::number(nombre, 'g', 15);
}

// The name of the line above an address block: first name first or last.
void NomAuDessus(const QString& ligne, Fiche& f) {
  if (ExtraireNomContact(ligne).isEmpty()) return;
  const QStringList mots = Mots(ligne);
  if (mots.size() < 2) return;
  // When neither word is a known first name, the line is read as surname first. Words after the
  // second are ignored.
  const bool prenomDabord = EstPrenom(mots.at(0));
  f[LPrenom] = mots.at(prenomDabord ? 0 : 1);
  f[LNom] = mots.at(prenomDabord ? 1 : 0);
}

// The company of a national directory-enquiry listing: the nearest line above
// that starts with a rank, without that rank.
QString SocieteAnnuaire(const Lignes& lignes, qsizetype i) {
  QString societe;
  // A line holding nothing but its rank leaves an empty name, so the search goes on upwards; "3
  // GARAGE DUPONT" ends it.
  for (qsizetype k = 1; k <= 4 && societe.isEmpty(); ++k) {
    const double rang = NombreEnTete(lignes[i - k]);
    if (rang > 0) societe = QString(lignes[i - k]).remove(EnTexte(rang));
  }
  return NombreEnTete(societe) > 0 ? QString() : societe;
}

// Yellow-pages listings announce the company two lines below a heading.
void SocieteDesPagesJaunes(const Lignes& lignes, qsizetype i, Fiche& f) {
  // The company is read from the line directly after the heading, without its first two
  // characters. The loop runs to its end, so of several headings the one farthest above the street
  // wins, and it replaces a company found earlier.
  for (qsizetype j = 2; j <= 9; ++j) {
    if (ContientUn(lignes[i - j], {u"CARNET D ADRESSES", u"DANS LA LOCALITE", u"DANS LE DEPARTEMENT"}))
      f[LRaisonSociale] = lignes[i - j + 1].mid(2).trimmed();
  }
  if (f[LRaisonSociale].contains(u' ') && f[LNom].isEmpty()) {
    const QStringList mots = Mots(f[LRaisonSociale]);
    if (EstPrenom(mots.at(1))) {
      f[LPrenom] = mots.at(1);
      f[LNom] = mots.at(0);
    }
  }
}

struct Listing {
  const QString& cadre;
  const Lignes& lignes;
  bool pagesJaunes;
};

// An address block: the street line, the postcode line one or two lines
// below, the name and company above, the numbers below.
bool BlocAdresse(const Listing& l, qsizetype& i, Fiche& f, QString& sortie) {
  const Lignes& lignes = l.lignes;
  if (ExtraireAdresse(lignes[i]).isEmpty()) return false;
  // With the street at index 10, the postcode may stand at 11, or at 12 after a second address
  // line. If neither fits, f and i are still untouched when the rule gives up.
  const bool cpJuste = !ExtraireCPVille(lignes[i + 1]).isEmpty();
  if (!cpJuste && ExtraireCPVille(lignes[i + 2]).isEmpty()) return false;

  f[LAdresse1] = NomPropre(lignes[i]);
  const QString& ligneCP = lignes[cpJuste ? i + 1 : i + 2];
  f[LCP] = Avant(ligneCP, u' ');
  f[LVille] = Apres(ligneCP, u' ');
  NomAuDessus(lignes[i - 1], f);
  if (!l.cadre.contains(u"118712")) {
    for (qsizetype k = 1; k <= 3 && f[LRaisonSociale].isEmpty(); ++k) f[LRaisonSociale] = ExtraireRaisonSociale(lignes[i - k]);
  } else {
    SiVide(f[LRaisonSociale], SocieteAnnuaire(lignes, i));
  }
  f[LSiteWeb] = ExtraireSiteWeb(lignes[i - 1]);
  // Starts at 2 because the line just below the street is the postcode or a second address line. A
  // fax number is read on the line after the word FAX.
  for (qsizetype j = 2; j <= 7 && lignes.Existe(i + j); ++j) {
    const QString& ligne = lignes[i + j];
    SiVide(f[LTelephone], ExtraireTelephone(ligne));
    if (ligne.contains(u"FAX")) SiVide(f[LFax], ExtraireTelephone(lignes[i + j + 1]));
    SiVide(f[LEmail], ExtraireEmail(ligne));
  }
  if (l.pagesJaunes && i > 8) SocieteDesPagesJaunes(lignes, i, f);
  // Passes over the block, even if its record is rejected below. With the loop's own step, a
  // street at 10 makes the next pass start at 14 at the earliest.
  i += 3;
  const qsizetype modifier = f[LRaisonSociale].indexOf(u"MODIFIER");
  if (modifier >= 0) f[LRaisonSociale].truncate(modifier);
  const QString& societe = f[LRaisonSociale];
  if (!societe.startsWith(u'+') && !societe.startsWith(u"SOYEZ") && !societe.trimmed().isEmpty()) {
    SiVide(f[LNom], QStringLiteral("Contact"));
    sortie += Enregistrement(f);
  }
  return true;
}

// First name (one, or two for a line of four words or more) and surname of a
// name line; both kept when the line does not start with a first name.
void NomsDeLaLigne(const QString& ligne, Fiche& f) {
  const QStringList mots = Mots(ligne);
  if (!EstPrenom(mots.at(0))) return;
  f[LPrenom] = mots.at(0);
  // Two first names are accepted from four words on, so that "JEAN PIERRE" alone keeps PIERRE as
  // the surname.
  if (mots.size() >= 4 && EstPrenom(mots.at(1))) f[LPrenom] = mots.at(0) + u' ' + mots.at(1);
  f[LNom] = QString(ligne).remove(f[LPrenom]).trimmed();
}

QString PremierNonVide(const QString& a, const QString& b) { return a.isEmpty() ? b : a; }

// A name with its job title on the line below.
void NomPuisFonction(const Lignes& lignes, qsizetype& i, Fiche& f, QString& sortie) {
  if (ExtraireNomContact(lignes[i]).isEmpty() || ExtraireFonction(lignes[i + 1]).isEmpty()) return;
  NomsDeLaLigne(lignes[i], f);
  f[LFonction] = ExtraireFonction(lignes[i + 1]);
  f[LTelephone] = PremierNonVide(ExtraireTelephone(lignes[i + 2]), ExtraireTelephone(lignes[i + 3]));
  f[LEmail] = PremierNonVide(ExtraireEmail(lignes[i + 2]), ExtraireEmail(lignes[i + 3]));
  f[LRaisonSociale] = ExtraireRaisonSociale(lignes[i - 1]);
  i += 1;
  sortie += Enregistrement(f);
}

// A job title with the name on the line below.
void FonctionPuisNom(const Lignes& lignes, qsizetype& i, Fiche& f, QString& sortie) {
  if (ExtraireNomContact(lignes[i]).isEmpty() || ExtraireFonction(lignes[i - 1]).isEmpty()) return;
  NomsDeLaLigne(lignes[i], f);
  f[LFonction] = ExtraireFonction(lignes[i - 1]);
  f[LTelephone] = PremierNonVide(ExtraireTelephone(lignes[i + 1]), ExtraireTelephone(lignes[i + 2]));
  f[LEmail] = PremierNonVide(ExtraireEmail(lignes[i + 1]), ExtraireEmail(lignes[i + 2]));
  f[LRaisonSociale] = ExtraireRaisonSociale(lignes[i - 2]);
  // Passes over the two lines searched for telephone and e-mail and one more: a name at 10 lets
  // the scan resume at 14.
  i += 3;
  sortie += Enregistrement(f);
}

QString Liste(const Listing& l) {
  QString sortie;
  for (qsizetype i = 2; i <= l.lignes.DerniereUtile(); ++i) {
    // The three rules of a pass share this record and i. After an address block the pair rules
    // look three lines lower, and a pair found there keeps the block's postal fields.
    Fiche f;
    BlocAdresse(l, i, f, sortie);
    NomPuisFonction(l.lignes, i, f, sortie);
    FonctionPuisNom(l.lignes, i, f, sortie);
  }
  return sortie;
}

}  // namespace

QString AnalyserContenu(const QString& texte) {
  if (texte.isEmpty()) return QString();
  const bool pagesJaunes = texte.contains(u"pagesjaunes");
  Page page;
  LireAdresse(texte, page);
  const QString cadre = QStringLiteral(" RC R RC ") + NettoyerContenu(texte) + QStringLiteral(" RC R RC ");
  const Lignes lignes(cadre);
  // Must follow LireAdresse, whose guess it replaces or contradicts.
  PreParcourir(lignes, page);
  QString sortie = page.mode == Mode::UneFiche ? UneFiche(cadre, lignes, page) : Liste({cadre, lignes, pagesJaunes});
  return sortie.remove(QStringLiteral(" RIEN"));
}

}  // namespace AnalyseDesContenus
