#include "reporting/PageResultat.h"

#include "core/ContexteEcrans.h"
#include "core/Formats.h"
#include "core/ModTelephone.h"
#include "core/PageImprimee.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

using PageImprimee::Echapper;

namespace {

constexpr int kColonnesTotalisees = 31;
constexpr int kLignesGraphiqueMax = 49;

enum class GenreColonne { Texte, Telephone, Societe, Vide, Monetaire };

// Rounds to a whole number, halves to the even one.
qint64 ArrondiPair(double valeur) { return qint64(std::nearbyint(valeur)); }

QString TexteCellule(const QVariant& valeur) {
  QString texte = Echapper(TexteValeur(valeur));
  if (texte.contains(u'\n')) {
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    texte.replace(u'\n', QStringLiteral("<br>"));
  }
  return texte;
}

bool EstNombreEntier(const QVariant& valeur) { return valeur.typeId() == QMetaType::LongLong || valeur.typeId() == QMetaType::Int; }

// The page's bytes, line by line as PageImprimee writes them. A page of
// thousands of rows writes most of its cells from the engine's own UTF-8
// text, through a pointer into room made beforehand: the bytes are the ones
// the cell's QString would have given, and any text this writer does not
// take as it is (a text that is not well-formed, a stored date of an unusual
// shape) goes through the QString.
class Sortie {
 public:
  // Room for n more bytes at the end; Avancer keeps what was written there.
  char* Place(qsizetype n) {
    if (m_taille + n > m_octets.size()) m_octets.resize(std::max(m_octets.capacity(), m_taille + n));
    return m_octets.data() + m_taille;
  }
  void Avancer(const char* fin) { m_taille = fin - m_octets.constData(); }
  void Ajouter(std::string_view texte) {
    char* p = Place(qsizetype(texte.size()));
    std::memcpy(p, texte.data(), texte.size());
    m_taille += qsizetype(texte.size());
  }
  void Ascii(std::string_view ligne) {
    Ajouter(ligne);
    Ajouter("\r\n");
  }
  void Ligne(QStringView ligne) {
    m_octets.truncate(m_taille);
    PageImprimee::AjouterLigne(m_octets, ligne);
    m_taille = m_octets.size();
  }
  QByteArray Octets() {
    m_octets.truncate(m_taille);
    return m_octets;
  }

 private:
  QByteArray m_octets;
  qsizetype m_taille = 0;
};

char* Copier(char* p, std::string_view texte) {
  std::memcpy(p, texte.data(), texte.size());
  return p + texte.size();
}

// A character beyond ASCII as its reference, as PageImprimee writes it.
char* EcrireReference(char* p, char32_t code) {
  *p++ = '&';
  *p++ = '#';
  p = std::to_chars(p, p + 10, quint32(code)).ptr;
  *p++ = ';';
  return p;
}

// The character of well-formed UTF-8 at texte[i] (two to four bytes), its
// length in n; 0 when the bytes are not one, and for the characters a
// reader may take apart (the byte-order mark, the non-characters).
char32_t CaractereUtf8(QByteArrayView texte, qsizetype i, int& n) {
  const auto octet = [&texte](qsizetype j) { return quint8(texte[j]); };
  const auto suite = [&](qsizetype j) { return j < texte.size() && (octet(j) & 0xC0) == 0x80; };
  const quint8 c = octet(i);
  char32_t code = 0;
  if (c >= 0xC2 && c <= 0xDF && suite(i + 1)) {
    n = 2;
    code = char32_t((c & 0x1F) << 6 | (octet(i + 1) & 0x3F));
  } else if (c >= 0xE0 && c <= 0xEF && suite(i + 1) && suite(i + 2)) {
    n = 3;
    code = char32_t((c & 0x0F) << 12 | (octet(i + 1) & 0x3F) << 6 | (octet(i + 2) & 0x3F));
    if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  } else if (c >= 0xF0 && c <= 0xF4 && suite(i + 1) && suite(i + 2) && suite(i + 3)) {
    n = 4;
    code = char32_t((c & 0x07) << 18 | (octet(i + 1) & 0x3F) << 12 | (octet(i + 2) & 0x3F) << 6 | (octet(i + 3) & 0x3F));
    if (code < 0x10000 || code > 0x10FFFF) return 0;
  } else {
    return 0;
  }
  if (code == 0xFEFF || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return 0;
  return code;
}

// The most bytes EcrireTexte writes for a text of n bytes ("&amp;" for "&").
constexpr qsizetype PlaceTexte(qsizetype n) { return 5 * n; }

// The UTF-8 text escaped for the page (& < >, and line ends as <br> when
// sauts), every character beyond ASCII as its reference, written at p; the
// end, or nullptr when the text holds bytes this writer does not take.
char* EcrireTexte(char* p, QByteArrayView texte, bool sauts) {
  // The bytes written as they are; the others (& < > CR LF and beyond ASCII)
  // are read one by one below.
  static constexpr auto kTels = [] {
    std::array<bool, 256> tels{};
    for (int c = 0; c < 0x80; ++c) tels[c] = c != '&' && c != '<' && c != '>' && c != '\n' && c != '\r';
    return tels;
  }();
  const char* t = texte.data();
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = t[i];
    if (kTels[quint8(c)]) {
      *p++ = c;
      continue;
    }
    if (quint8(c) >= 0x80) {
      int longueur = 0;
      const char32_t code = CaractereUtf8(texte, i, longueur);
      if (code == 0) return nullptr;
      p = EcrireReference(p, code);
      i += longueur - 1;
      continue;
    }
    switch (c) {
      case '&':
        p = Copier(p, "&amp;");
        break;
      case '<':
        p = Copier(p, "&lt;");
        break;
      case '>':
        p = Copier(p, "&gt;");
        break;
      case '\n':
        p = sauts ? Copier(p, "<br>") : (*p = c, p + 1);
        break;
      default:  // '\r'
        if (sauts && i + 1 < n && t[i + 1] == '\n') {
          p = Copier(p, "<br>");
          ++i;
        } else {
          *p++ = c;
        }
    }
  }
  return p;
}

bool EstAscii(QByteArrayView texte) {
  return std::all_of(texte.begin(), texte.end(), [](char c) { return quint8(c) < 0x80; });
}

int ChiffresAscii(QByteArrayView texte, qsizetype debut, qsizetype nombre) {
  int valeur = 0;
  for (qsizetype i = debut; i < debut + nombre; ++i) {
    const char c = texte[i];
    if (c < '0' || c > '9') return -1;
    valeur = valeur * 10 + (c - '0');
  }
  return valeur;
}

// The character TexteValeur's date test reads (the fifth, in UTF-16 units)
// is a "-": where it stands in the UTF-8 text, the characters before it
// counted as UTF-16 does. A text that is not well-formed is refused later.
bool CinquiemeEstUnTiret(QByteArrayView texte) {
  qsizetype i = 0;
  int unites = 0;
  while (i < texte.size() && unites < 4) {
    const quint8 c = quint8(texte[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unites += n == 4 ? 2 : 1;
    i += n;
  }
  return unites == 4 && i < texte.size() && texte[i] == '-';
}

// How TexteValeur shows a stored text: as it is, or as a date when it has a
// stored date's shape ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS"), written here in
// the common case; AutreVoie when the text must go through TexteValeur (a
// date-shaped text this writer does not write itself).
enum class FormeTexte { Telle, Date, AutreVoie };
FormeTexte Forme(QByteArrayView texte) {
  if (texte.size() < 10 || !CinquiemeEstUnTiret(texte)) return FormeTexte::Telle;
  if (!EstAscii(texte)) return FormeTexte::AutreVoie;
  if (texte.size() != 10 && texte.size() != 19) return FormeTexte::Telle;
  const bool avecHeure = texte.size() == 19;
  if (texte[7] != '-' || (avecHeure && (texte[10] != ' ' || texte[13] != ':' || texte[16] != ':'))) return FormeTexte::AutreVoie;
  const int annee = ChiffresAscii(texte, 0, 4), mois = ChiffresAscii(texte, 5, 2), jour = ChiffresAscii(texte, 8, 2);
  const int heure = avecHeure ? ChiffresAscii(texte, 11, 2) : 0, minute = avecHeure ? ChiffresAscii(texte, 14, 2) : 0,
            seconde = avecHeure ? ChiffresAscii(texte, 17, 2) : 0;
  if (annee < 1900 || !QDate::isValid(annee, mois, jour) || !QTime::isValid(heure, minute, seconde)) return FormeTexte::AutreVoie;
  return FormeTexte::Date;
}

// "dd/mm/yyyy", and " hh:mm:ss" unless midnight, of a text Forme read as a date.
char* EcrireDate(char* p, QByteArrayView texte) {
  const char* t = texte.data();
  const char date[10] = {t[8], t[9], '/', t[5], t[6], '/', t[0], t[1], t[2], t[3]};
  p = Copier(p, std::string_view(date, 10));
  if (texte.size() == 19 && QByteArrayView(t + 11, 8) != "00:00:00") p = Copier(p, std::string_view(t + 10, 9));
  return p;
}

// An empty cell of a row: a font tag around nothing sets no size, and the
// cell would take the page's larger type and make its row taller than the
// others; the cell itself says the size.
constexpr std::string_view kCelluleVide = "<td style=\"font-size:small\"><FONT SIZE=2></td>\r\n";

void AjouterCelluleVide(Sortie& sortie) {
  sortie.Avancer(Copier(sortie.Place(qsizetype(kCelluleVide.size())), kCelluleVide));
}

// The cell of a text column written from the engine's value; false when it
// goes through TexteCellule.
bool AjouterCelluleTexte(Sortie& sortie, const CelluleResultat& cellule) {
  static constexpr std::string_view debut = "<td><FONT SIZE=2>", fin = "</td>\r\n";
  switch (cellule.genre) {
    case CelluleResultat::Genre::Nul:
      AjouterCelluleVide(sortie);
      return true;
    case CelluleResultat::Genre::Entier: {
      char* p = Copier(sortie.Place(qsizetype(debut.size() + 24 + fin.size())), debut);
      p = std::to_chars(p, p + 24, cellule.entier).ptr;
      sortie.Avancer(Copier(p, fin));
      return true;
    }
    case CelluleResultat::Genre::Texte: {
      if (cellule.octets.isEmpty()) {
        AjouterCelluleVide(sortie);
        return true;
      }
      const FormeTexte forme = Forme(cellule.octets);
      if (forme == FormeTexte::AutreVoie) return false;
      char* p = Copier(sortie.Place(qsizetype(debut.size() + fin.size()) + PlaceTexte(cellule.octets.size())), debut);
      p = forme == FormeTexte::Date ? EcrireDate(p, cellule.octets) : EcrireTexte(p, cellule.octets, true);
      if (!p) return false;
      sortie.Avancer(Copier(p, fin));
      return true;
    }
    default:
      return false;
  }
}

// A text cell of a text made of ASCII characters (a number as formatted),
// escaped; false for any other text.
bool AjouterCelluleAscii(Sortie& sortie, const QString& texte) {
  static constexpr std::string_view debut = "<td><FONT SIZE=2>", fin = "</td>\r\n";
  constexpr qsizetype kMax = 64;
  if (texte.size() > kMax) return false;
  char octets[kMax];
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t c = texte.at(i).unicode();
    if (c >= 0x80) return false;
    octets[i] = char(c);
  }
  char* p = Copier(sortie.Place(qsizetype(debut.size() + fin.size()) + PlaceTexte(texte.size())), debut);
  p = EcrireTexte(p, QByteArrayView(octets, texte.size()), false);
  sortie.Avancer(Copier(p, fin));
  return true;
}

// The company cell (its link and its name) from the engine's text; false
// when it goes through the QString.
bool AjouterCelluleSociete(Sortie& sortie, const CelluleResultat& cellule) {
  if (cellule.genre != CelluleResultat::Genre::Texte || Forme(cellule.octets) != FormeTexte::Telle) return false;
  static constexpr std::string_view debut = "<td><FONT SIZE=2><A Href=\"#", milieu = "\">", fin = "</A></td>\r\n";
  const QByteArrayView nom = cellule.octets;
  char* p = sortie.Place(qsizetype(debut.size() + milieu.size() + fin.size()) + 3 * nom.size() + PlaceTexte(nom.size()));
  p = Copier(p, debut);
  // The link: the name's UTF-8 percent-encoded, the unreserved characters kept.
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr auto kGardes = [] {
    std::array<bool, 256> gardes{};
    for (int o = 0; o < 256; ++o)
      gardes[o] = (o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z') || (o >= '0' && o <= '9') || o == '-' || o == '.' || o == '_' || o == '~';
    return gardes;
  }();
  for (const char c : nom) {
    const quint8 o = quint8(c);
    if (kGardes[o]) {
      *p++ = c;
    } else {
      *p++ = '%';
      *p++ = kHex[o >> 4];
      *p++ = kHex[o & 0x0F];
    }
  }
  p = EcrireTexte(Copier(p, milieu), nom, false);
  if (!p) return false;
  sortie.Avancer(Copier(p, fin));
  return true;
}

// The cell of a national French number as the formatter writes it (ten
// ASCII digits, a 0 then another digit, not 0212: grouped by two), when the
// numbers are written so; false for any other value.
bool AjouterNumeroNational(Sortie& sortie, const CelluleResultat& cellule) {
  if (cellule.genre != CelluleResultat::Genre::Texte || cellule.octets.size() != 10) return false;
  const char* t = cellule.octets.data();
  if (t[0] != '0' || t[1] == '0' || std::memcmp(t, "0212", 4) == 0) return false;
  for (int i = 0; i < 10; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  static constexpr std::string_view debut = "<td><FONT SIZE=2>", fin = "</td>\r\n";
  char* p = Copier(sortie.Place(qsizetype(debut.size() + 14 + fin.size())), debut);
  for (int i = 0; i < 10; i += 2) {
    if (i > 0) *p++ = ' ';
    *p++ = t[i];
    *p++ = t[i + 1];
  }
  sortie.Avancer(Copier(p, fin));
  return true;
}

QString LigneDonnees() {
  return QStringLiteral("<tr BGCOLOR=#FFFFFF onMouseOver=\"this.bgColor='#FFEEDD';\" onMouseOut=\"this.bgColor='#FFFFFF';\">");
}

QString PiedDePage(const ContextePage& contexte) {
  return QStringLiteral("<font face='Arial' size=1> ") + Libelle(QStringLiteral("Edité le ")) + u' ' + contexte.Jour() + u' ' +
         Libelle(QStringLiteral(" depuis")) + u' ' + Echapper(contexte.legende) + u' ' + Libelle(QStringLiteral("par ")) +
         u' ' + Echapper(contexte.utilisateur) + QStringLiteral("</FONT></html>");
}

struct Graphique {
  QList<std::pair<QString, double>> lignes;
};

// The whole part of a chart's figure, kept at most `plafond` and within the
// integers' range (NaN gives 0), so an extreme value never overflows.
qint64 EntierBorne(double valeur, double plafond = 1e15) {
  if (std::isnan(valeur)) return 0;
  return qint64(std::floor(std::clamp(valeur, -1e15, plafond)));
}

void EcrireGraphique(QStringList& page, const QString& nomPremiere, const Graphique& graphique, qint64 maximum, qint64 total) {
  page << QStringLiteral("<html><font face=arial color=#606060>") << QStringLiteral("<table cellspacing=5 bgcolor=#f0f0f0>")
       << QStringLiteral("<tr><td><b>") + Echapper(nomPremiere) + QStringLiteral("</b></td><td><b>Valeur</b></td></tr>");
  for (const auto& [libelle, valeur] : graphique.lignes) {
    // A zero divisor (no whole-number or money value above 0) gives a bar
    // of one dot and 0 %.
    // A decimal of another scale is not counted in the maximum, so its share
    // may be far above one: its bar stops at the full width of the largest,
    // instead of asking for billions of dots.
    const qint64 longueur = maximum != 0 ? EntierBorne(valeur / double(maximum) * 50.0, 50) : 0;
    const qint64 pourcent = total != 0 ? EntierBorne(valeur * 100.0 / double(total)) : 0;
    const QString couleur = ArrondiPair(valeur) == maximum ? QStringLiteral("#ee6060") : QStringLiteral("#60ee60");
    page << QStringLiteral("<tr><td >") + libelle + QStringLiteral("</td><td><span style=\"color:%1;background:%1;\">").arg(couleur);
    for (qint64 k = 0; k <= longueur; ++k) page << QStringLiteral(".");
    page << QStringLiteral("</span><small>&nbsp;(") + QString::number(pourcent) + QStringLiteral("%)</small>")
         << QStringLiteral("</td></tr>");
  }
  page << QStringLiteral("</table>") << QStringLiteral("</html>");
}

}  // namespace

QString LienSociete(const QString& raisonSociale) {
  return u'#' + QString::fromLatin1(QUrl::toPercentEncoding(raisonSociale));
}

QString SocieteDuLien(const QString& lien) {
  if (!lien.startsWith(u'#')) return QString();
  return QUrl::fromPercentEncoding(lien.mid(1).toLatin1());
}

QString EnteteColonne(const QString& nom) {
  QString texte = nom.toLower();
  texte.remove(QStringLiteral("rupture"));
  texte.replace(QStringLiteral("date"), QStringLiteral("Date "));
  texte.replace(QStringLiteral("total"), QStringLiteral("Total "));
  return TraitementChaines::NomPropre(texte);
}

QByteArray PageResultat(const QString& titre, SourceResultat& source, const OptionsResultat& options) {
  Sortie page;
  if (!source.Erreur().isEmpty()) {
    page.Ligne(QString(QStringLiteral("<br>") + Echapper(source.Erreur())));
    return page.Octets();
  }
  const QList<ColonneResultat>& colonnes = source.Colonnes();
  const int nbColonnes = int(colonnes.size());
  QList<GenreColonne> genres;
  int colonneDetail = -1;
  for (int i = 0; i < nbColonnes; ++i) {
    const QString nom = colonnes.at(i).nom;
    if (nom.compare(u"Detail", Qt::CaseInsensitive) == 0 && colonneDetail < 0) colonneDetail = i;
    if (nom.contains(u"phone", Qt::CaseInsensitive) || nom.contains(u"fax", Qt::CaseInsensitive))
      genres << GenreColonne::Telephone;
    else if (nom.compare(u"RaisonSociale", Qt::CaseInsensitive) == 0)
      genres << GenreColonne::Societe;
    else if (nom.contains(u"rupture", Qt::CaseInsensitive))
      genres << GenreColonne::Vide;
    else if (colonnes.at(i).monetaire)
      genres << GenreColonne::Monetaire;
    else
      genres << GenreColonne::Texte;
  }
  const bool colonneRupture = nbColonnes > 0 && colonnes.first().nom.contains(u"rupture", Qt::CaseInsensitive);

  page.Ascii("<html><body>");
  page.Ligne(QString(QStringLiteral("<font face='Arial' size=5><b>") + titre + QStringLiteral("</b><hr>")));
  page.Ascii("<table bgcolor=#D0D0D0 cellpadding=0 cellspacing=1>");
  page.Ascii("<tr BGCOLOR=#EEEEEE>");
  for (const ColonneResultat& colonne : colonnes)
    page.Ligne(QString(QStringLiteral("<td><FONT SIZE=2><b>") + Echapper(EnteteColonne(colonne.nom)) + QStringLiteral("</td>")));
  page.Ascii("</tr>");

  std::array<qint64, kColonnesTotalisees> totaux{};
  qint64 maximum = 0;
  qint64 occurrences = 0;
  QString derniereRupture;
  const bool graphiquePossible = nbColonnes == 2;
  Graphique graphique;
  const QByteArray octetsLigne = PageImprimee::Octets({QString(), LigneDonnees()});
  const std::string_view ligneDonnees(octetsLigne.constData(), size_t(octetsLigne.size()));
  // The country the telephone numbers are written for, as FormaterNumero
  // reads it (the company shown, else the system's language): read once for
  // the page, nothing changes it while the page is written.
  const FormateurDeNumeros numeros(FormeNumero::Exportation, Contexte::Societe().Pays(), QLocale::system());
  const bool groupeParDeux = numeros.GroupeParDeux();
  QList<CelluleResultat> cellules;
  while (source.SuivanteCellules(cellules)) {
    page.Ajouter(ligneDonnees);
    const bool montree = !options.ligneMontree ||
                         options.ligneMontree(colonneDetail >= 0 ? TexteValeur(cellules.at(colonneDetail).Valeur()) : QString());
    if (montree) {
      if (colonneRupture) {
        const QString rupture = TexteValeur(cellules.at(0).Valeur());
        if (rupture != derniereRupture) {
          page.Ligne(QString(QStringLiteral("<td colspan='%1' style=\"BORDER-BOTTOM: grey 1pt solid;\"><FONT SIZE=2 color=#606060><br>&nbsp;")
                                 .arg(nbColonnes) +
                             Echapper(rupture.toUpper()) + QStringLiteral("</td></tr>")));
          page.Ajouter(ligneDonnees);
          derniereRupture = rupture;
        }
      }
      for (int i = 0; i < nbColonnes; ++i) {
        const CelluleResultat& cellule = cellules.at(i);
        const GenreColonne genre = genres.at(i);
        // The value as the row's values hold it, made only where it is needed.
        std::optional<QVariant> lue;
        const auto valeur = [&]() -> const QVariant& {
          if (!lue) lue = cellule.Valeur();
          return *lue;
        };
        switch (genre) {
          case GenreColonne::Telephone: {
            if (groupeParDeux && AjouterNumeroNational(page, cellule)) break;
            const bool ascii = cellule.genre == CelluleResultat::Genre::Texte && EstAscii(cellule.octets) &&
                               Forme(cellule.octets) == FormeTexte::Telle;
            const QString numero = numeros.Formater(ascii ? QString::fromLatin1(cellule.octets) : TexteValeur(valeur()));
            if (!AjouterCelluleAscii(page, numero))
              page.Ligne(QString(QStringLiteral("<td><FONT SIZE=2>") + Echapper(numero) + QStringLiteral("</td>")));
            break;
          }
          case GenreColonne::Societe:
            if (!AjouterCelluleSociete(page, cellule)) {
              const QString nom = TexteValeur(valeur());
              page.Ligne(QString(QStringLiteral("<td><FONT SIZE=2><A Href=\"") + LienSociete(nom) + QStringLiteral("\">") +
                                 Echapper(nom) + QStringLiteral("</A></td>")));
            }
            break;
          case GenreColonne::Vide:
            page.Ascii("<td></td>");
            break;
          case GenreColonne::Monetaire:
            if (valeur().isNull()) {
              AjouterCelluleVide(page);
              break;
            }
            page.Ligne(QString(QStringLiteral("<td align=right><FONT SIZE=2>") +
                               (valeur().isNull() ? QString() : Formats::Nombre(valeur().toDouble(), QStringLiteral("0.00"))) +
                               QStringLiteral("</td>")));
            break;
          case GenreColonne::Texte:
            if (AjouterCelluleTexte(page, cellule)) break;
            if (const QString texte = TexteCellule(valeur()); texte.isEmpty()) AjouterCelluleVide(page);
            else page.Ligne(QString(QStringLiteral("<td><FONT SIZE=2>") + texte + QStringLiteral("</td>")));
            break;
        }
        // Whole numbers and money values are totalled; a text, a decimal
        // or a null of another column never is.
        bool comptee = false;
        double nombre = 0;
        if (cellule.genre == CelluleResultat::Genre::Entier) {
          comptee = true;
          nombre = double(cellule.entier);
        } else if (cellule.genre == CelluleResultat::Genre::Valeur || genre == GenreColonne::Monetaire) {
          comptee = !valeur().isNull() && (genre == GenreColonne::Monetaire || EstNombreEntier(valeur()));
          if (comptee) nombre = valeur().toDouble();
        }
        if (comptee && i < kColonnesTotalisees) {
          totaux[i] = ArrondiPair(double(totaux[i]) + nombre);
          if (nombre > double(maximum)) maximum = ArrondiPair(nombre);
        }
      }
    }
    // The chart walks every row again, shown or not.
    if (graphiquePossible && graphique.lignes.size() <= kLignesGraphiqueMax)
      graphique.lignes.append({Echapper(TexteValeur(cellules.at(0).Valeur())), cellules.at(1).Valeur().toDouble()});
    page.Ascii("</tr>");
    ++occurrences;
  }

  page.Ascii("<tr>");
  for (int i = 0; i < nbColonnes; ++i) page.Ascii("<td><FONT SIZE=2><hr></td>");
  page.Ascii("</tr>");
  page.Ascii("<tr>");
  for (int i = 0; i < nbColonnes; ++i) {
    const qint64 total = i < kColonnesTotalisees ? totaux[i] : 0;
    if (total > 0)
      page.Ligne(QString(QStringLiteral("<td align=right><FONT SIZE=2><b>") + QString::number(total) + QStringLiteral("</b></td>")));
    else
      page.Ascii("<td><FONT SIZE=2></td>");
  }
  page.Ascii("</tr></table>");
  page.Ligne(QString(QStringLiteral("<font face='Arial' size=2>Nombre d'occurrences : ") + QString::number(occurrences) +
                     QStringLiteral("</font><br><hr>")));
  if (graphiquePossible && occurrences > 1 && occurrences <= kLignesGraphiqueMax) {
    QStringList lignes;
    EcrireGraphique(lignes, colonnes.first().nom, graphique, maximum, totaux[1]);
    for (const QString& ligne : lignes) page.Ligne(ligne);
  }
  page.Ligne(PiedDePage(options.contexte));
  page.Ascii("<br>");
  return page.Octets();
}
