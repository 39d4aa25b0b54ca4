/*
 * Reads RTF text into a DocumentTx. Lecteur::Lire scans the input once, keeping a stack of group
 * states (m_pile) and a stack of texts being filled (m_cibles): the body, and above it a header or
 * footer part. Characters gather in m_texte until Vider sends them where the current destination
 * wants them, so Vider has to run before a change of state. Paragraphs, table rows and cells are
 * opened late, when content for them arrives. Merged cells and column widths are set when a table
 * closes, because its grid can grow with each row.
 */
#include "core/Ansi.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/RtfTx.h"

#include <QBuffer>
#include <QPointer>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Replaced by every call of RtfTx::Lire, after success as well as failure, so it speaks of the
// latest call alone.
QString g_derniereErreur;
// Limits m_pile, which holds one base state besides the open groups: with 199 groups open, the
// next one is skipped.
constexpr size_t kProfondeurMax = 200;

// Decodes the 256 byte values in a single call and keeps the result for the \'hh escapes. It
// relies on the decoder giving one UTF-16 unit per byte, in order.
const std::array<QChar, 256>& TableAnsi() {
  static const std::array<QChar, 256> table = [] {
    std::array<QChar, 256> t{};
    QByteArray octets(256, Qt::Uninitialized);
    for (int k = 0; k < 256; ++k) octets[k] = static_cast<char>(k);
    const QString texte = Ansi::Decoder(octets);
    for (int k = 0; k < 256; ++k) t[k] = texte.at(k);
    return t;
  }();
  return table;
}

// Groups whose content is skipped.
const QSet<QByteArray>& DestinationsIgnorees() {
  static const QSet<QByteArray> noms = {
      "stylesheet", "info",      "pgdsctbl",   "rsidtbl",      "generator",
      "xmlnstbl",   "themedata", "colorschememapping",           "datastore",  "latentstyles", "listtext",
      "pntext",     "pnseclvl",  "bkmkstart", "bkmkend",          "nonshppict", "footnote",     "annotation",
      "atnid",      "atnauthor", "object",    "ftnsep",           "ftnsepc",    "aftnsep",      "aftnsepc",
      "revtbl",     "filetbl",   "nonesttables", "sp",               "pgdsc",      "template",     "userprops",
      "xe",         "tc",        "mmathPr",   "wgrffmtfilter",    "fchars",     "lchars",       "protusertbl",
      "docvar",     "ud",        "falt",      "panose",           "fname",      "leveltext",    "levelnumbers"};
  return noms;
}

// Forme: a drawing shape, of which only the picture (property "pib") is
// read: NomPropriete is a property's name, ValeurImage the value that holds
// that picture.
enum class Destination {
  Corps, Ignorer, TablePolices, TableCouleurs, InstructionChamp, Image, TableListes, RenvoisListes,
  Forme, NomPropriete, ValeurImage
};

// One side's border: style 0 none, 1 single, 2 double, 3 dotted, 4 dashed;
// width in twips; colour as an index of the colour table.
struct Bordure {
  bool definie = false;
  int style = 1;
  int largeur = 0;
  int couleur = 0;
};
using Bordures = std::array<Bordure, 4>;  // top, left, bottom, right

// Shading: a background colour, or a pattern colour laid over it at a
// percentage (in hundredths).
struct Trame {
  int fond = 0, motif = 0;
  int pourcentage = -1;
  bool Definie() const { return fond > 0 || pourcentage >= 0; }
};

// What a group can change. An opening brace pushes a copy and a closing one drops it, so
// formatting, destination and table depth return by themselves to what they were before the group.
struct Etat {
  Destination destination = Destination::Corps;
  QTextCharFormat caractere;
  QTextBlockFormat paragraphe;
  bool dansTable = false;
  int itap = 0;  // table depth of the paragraph given by \itap (nested tables)
  bool proprietesImbriquees = false;  // inside \nesttableprops: row properties of a nested table
  int liste = 0;  // 0 none, 1 bullets, 2 numbers
  Bordures bordures;  // of the paragraph
  Trame trame;
  int retraitListe = 1;
  int uc = 1;
  int police = 0;
  // Inherited by the groups inside \fldrslt, so that text at any depth there is known as the
  // field's result.
  bool resultatChamp = false;
  // Set by \* and taken back by the next control word, the one it qualifies.
  bool etoile = false;
  int profondeurCible = 0;
};

struct DefinitionCellule {
  // The cell's right edge in twips from the table's left, as \cellx gives it. The left edge is the
  // edge of the cell before.
  int borne = 0;
  // A merge starts at a cell marked fusion and goes on through cells marked suite, H along the row
  // and V down the rows.
  bool fusionH = false, suiteH = false, fusionV = false, suiteV = false;
  Bordures bordures;
  Trame trame;
};

// Two cell boundaries this close (in twips) are one column edge: writers
// round the same edge differently from row to row.
constexpr int kToleranceBorne = 10;

// One table being filled, at one depth of nesting.
//
// A top-level row says where its cells end (\cellx) before its cells: the
// table's grid is every boundary of every row, and a cell that covers
// several columns of the grid spans them (how a horizontal merge is written
// without \clmgf/\clmrg). Nested rows give their boundaries after their
// cells: their cells are placed one per column.
struct NiveauTable {
  QTextTable* table = nullptr;
  // True for an outermost table, whose columns come from cell boundaries; false for a nested one,
  // with a column per cell.
  bool parBornes = false;
  int ligne = 0;
  int cellule = 0;  // cell of the row being filled
  bool ligneFinie = false;
  bool celluleAOuvrir = false;  // the cursor goes to the cell when content comes
  std::vector<int> grille;      // right edges of the grid's columns, ascending
  // One entry per row, in step with ligne; FinirTable needs all of them to place and merge the
  // cells.
  std::vector<std::vector<DefinitionCellule>> lignes;
};

// One text being filled: the body or a header or footer part.
struct Cible {
  QTextDocument* document = nullptr;
  QTextCursor curseur;
  // Keeping the new block back avoids an empty paragraph after the last \par and before a table.
  bool enAttente = false;  // a paragraph ended; the next content opens a block
  int profondeur = 0;      // group depth at which the part started
  // Starts at 1 because 0 stands for text outside a merge field when the document is written.
  int prochainChamp = 1;
  // Tables being filled, the outermost first.
  std::vector<NiveauTable> tables;
  // List being filled (Qt deletes a list that loses its last block).
  QPointer<QTextList> liste;
  // Kind and indent of the list being filled, compared with the next paragraph's to decide whether
  // it continues that list.
  int genreListe = 0, retraitListe = 0;
};

struct ChampEnCours {
  QString instruction;
  bool fusion = false;
  QString nom;
  int id = 0;
  // Tells whether the field's result held text; if not, the field's name is shown in its place.
  bool texteVu = false;
  int profondeur = 0;
};

class Lecteur {
 public:
  // Keeps references to both arguments, which must outlive the reader.
  Lecteur(const QByteArray& rtf, DocumentTx& document) : m_rtf(rtf), m_document(document) {}
  bool Lire(QString& erreur);

 private:
  void MotDeControle(const QByteArray& mot, bool aParametre, int parametre);
  void Symbole(char c);
  void Caractere(QChar c);
  void FinDeGroupe(const Etat& ferme);
  void Vider();
  void AssurerBloc();
  void AppliquerParagraphe();
  void FinParagraphe();
  // \intbl alone means depth 1, and \itap2 depth 2. Outside a table the depth is 0, even if a
  // number was left behind.
  int NiveauParagraphe() { return E().dansTable ? std::max(1, E().itap) : 0; }
  void AjusterTables(int niveau);
  void OuvrirTable();
  void NouvelleLigne(NiveauTable& niveau);
  void OuvrirCellule(NiveauTable& niveau);
  int AjouterBorne(NiveauTable& niveau, int borne);
  int PositionBorne(const NiveauTable& niveau, int borne) const;
  void FinirTable();
  void FinirTables();
  void FinCellule(int niveau);
  bool CelluleVideEnTrop(int niveau);
  void FinLigne(int niveau);
  void InsererImage();
  Cible& Courante() { return m_cibles.back(); }
  Etat& E() { return m_pile.back(); }
  QTextCharFormat FormatTexte();
  QTextBlockFormat FormatParagraphe();
  QColor Couleur(int index, const QColor& parDefaut) const;
  QColor CouleurTrame(const Trame& trame) const;
  void MotDeBordure(const QByteArray& mot, int parametre);
  void FormaterCellule(QTextTable* table, int ligne, int colonne, const DefinitionCellule& definition);

  const QByteArray& m_rtf;
  DocumentTx& m_document;
  std::vector<Etat> m_pile;
  std::vector<Cible> m_cibles;
  std::vector<ChampEnCours> m_champs;
  QHash<int, QString> m_polices;
  QList<QColor> m_couleurs;
  QString m_nomPolice;
  QString m_nomPropriete;
  int m_rouge = 0, m_vert = 0, m_bleu = 0;
  // Characters not yet delivered. They belong to the state in force when they were read.
  QString m_texte;
  int m_aSauter = 0;
  // Cell definitions of the current top-level row, then of the nested row
  // being described by \nesttableprops.
  std::vector<DefinitionCellule> m_definitions, m_definitionsImbriquees;
  // Collects merge marks, borders and shading until \cellx completes the cell and stores it.
  DefinitionCellule m_definitionSuivante;
  // The borders the next border words describe: cell sides 0 to 3, paragraph
  // sides 10 to 13, 14 the four sides of the paragraph, -1 none.
  int m_coteBordure = -1;
  // A page break waiting for the end of its paragraph. It stays set that long because the block
  // format is applied again there and would otherwise lose the break.
  bool m_pageEnAttente = false;
  QByteArray m_genreTab;
  // Lists of the list table: the numbering of each list's first level
  // (23 bullets, 255 none, else numbers), then the same by list number.
  QHash<int, int> m_genresListes;
  QHash<int, int> m_genresParRenvoi;
  int m_niveauxListe = 0;
  int m_genreListe = 23;
  int m_listeRenvoyee = 0;
  // Picture being read.
  QByteArray m_hexa;
  QByteArray m_genreImage;
  int m_picw = 0, m_pich = 0, m_picwgoal = 0, m_pichgoal = 0, m_echelleX = 100, m_echelleY = 100;
};

// Returns false only when the text does not start as RTF. Input that stops early still counts as
// read, with what came before the stop.
bool Lecteur::Lire(QString& erreur) {
  const char* p = m_rtf.constData();
  const qsizetype n = m_rtf.size();
  qsizetype i = 0;
  while (i < n && (p[i] == ' ' || p[i] == '\r' || p[i] == '\n' || p[i] == '\t')) ++i;
  if (n - i < 5 || qstrncmp(p + i, "{\\rtf", 5) != 0) {
    erreur = QStringLiteral("Le texte n'est pas un document RTF.");
    return false;
  }
  // Done after the signature test, so a rejected text leaves the document as it was.
  m_document.ResetContents();
  Cible corps;
  corps.document = m_document.Document();
  corps.curseur = QTextCursor(corps.document);
  m_cibles.push_back(corps);
  m_pile.push_back(Etat{});
  int profondeur = 0;
  while (i < n) {
    const char c = p[i];
    if (E().destination == Destination::Image && c != '\\' && c != '{' && c != '}') {
      // Hexadecimal picture data: the bulk of large documents.
      const qsizetype debut = i;
      while (i < n && p[i] != '\\' && p[i] != '{' && p[i] != '}') ++i;
      // Line breaks are taken along with the digits; the hexadecimal conversion in InsererImage
      // passes over them.
      m_hexa.append(p + debut, i - debut);
      continue;
    }
    if (c == '{' && m_pile.size() >= kProfondeurMax) {
      // Groups nested beyond any real document: skipped whole.
      int niveau = 0;
      // Counts braces up to the one that closes this group. The character after a backslash is
      // stepped over, so an escaped brace is not counted.
      for (; i < n; ++i) {
        if (p[i] == '\\') ++i;
        else if (p[i] == '{') ++niveau;
        else if (p[i] == '}' && --niveau == 0) break;
      }
      ++i;
      continue;
    }
    if (c == '{') {
      // Text read so far belongs to the outer group, so it is delivered before the new state is on
      // the stack.
      Vider();
      Etat copie = E();
      copie.etoile = false;
      // Groups inside a picture (its properties, \*\picprop, \*\blipuid)
      // are never part of its data.
      if (copie.destination == Destination::Image) copie.destination = Destination::Ignorer;
      m_pile.push_back(copie);
      ++profondeur;
      ++i;
      m_aSauter = 0;
    } else if (c == '}') {
      // The group's last characters need its own format and destination, so they are delivered
      // before its state is dropped.
      Vider();
      if (m_pile.size() <= 1) break;
      // A copy, because FinDeGroupe compares the closed state with the one that is again on top of
      // the stack.
      const Etat ferme = m_pile.back();
      m_pile.pop_back();
      --profondeur;
      ++i;
      m_aSauter = 0;
      FinDeGroupe(ferme);
      // The brace that closes the first group ends the document; what follows it is not read.
      if (profondeur == 0) break;
    } else if (c == '\\') {
      ++i;
      if (i >= n) break;
      const char d = p[i];
      if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
        const qsizetype debut = i;
        while (i < n && ((p[i] >= 'a' && p[i] <= 'z') || (p[i] >= 'A' && p[i] <= 'Z'))) ++i;
        const QByteArray mot(p + debut, i - debut);
        bool aParametre = false;
        int parametre = 0;
        bool negatif = false;
        if (i < n && p[i] == '-') {
          negatif = true;
          ++i;
        }
        long long valeur = 0;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
          aParametre = true;
          // Stops adding digits once the value has nine of them, so it fits an int: 12345678901 is
          // read as 123456789. The other digits are consumed all the same and do not become text.
          if (valeur < 100000000) valeur = valeur * 10 + (p[i] - '0');
          ++i;
        }
        parametre = static_cast<int>(negatif ? -valeur : valeur);
        // One space after a control word belongs to the word; a second one is text.
        if (i < n && p[i] == ' ') ++i;
        if (mot == "bin" && aParametre) {
          const qsizetype longueur = std::min<qsizetype>(parametre, n - i);
          // Raw bytes are turned into digits so that both forms of picture data end in one buffer.
          if (E().destination == Destination::Image) m_hexa += QByteArray(p + i, longueur).toHex();
          i += longueur;
          continue;
        }
        MotDeControle(mot, aParametre, parametre);
      } else if (d == '\'') {
        if (i + 2 < n) {
          const int octet = QByteArray(p + i + 1, 2).toInt(nullptr, 16);
          i += 3;
          if (m_aSauter > 0) --m_aSauter;
          else if (E().destination != Destination::Ignorer) Caractere(TableAnsi()[octet & 0xFF]);
        } else {
          i = n;
        }
      } else {
        ++i;
        // A backslash at the end of a line means the same as \par.
        if (d == '\r' || d == '\n') MotDeControle("par", false, 0);
        else Symbole(d);
      }
    } else {
      ++i;
      // Line breaks in the source only lay it out: they are not text, nor do they count as
      // fallback characters.
      if (c == '\r' || c == '\n') continue;
      if (m_aSauter > 0) {
        --m_aSauter;
        continue;
      }
      Caractere(QLatin1Char(c));
    }
  }
  Vider();
  // Parts still open here come from input that ended inside them. Their tables are closed like the
  // body's, as widths and merges are set at closing.
  while (m_cibles.size() > 1) {
    FinirTables();
    m_cibles.pop_back();
  }
  FinirTables();
  return true;
}

// The field's marks are added at insertion and are not kept in the group's state, so a \plain
// inside the result, which clears the character format, cannot remove them.
QTextCharFormat Lecteur::FormatTexte() {
  QTextCharFormat format = E().caractere;
  if (!m_champs.empty() && E().resultatChamp && m_champs.back().fusion) {
    format.setProperty(Tx::ProprieteChampId, m_champs.back().id);
    format.setProperty(Tx::ProprieteChampNom, m_champs.back().nom);
  }
  return format;
}

// Delivers the gathered characters as one run. Code that changes the format, the destination or
// the target must call it first, or the text would take on the new state.
void Lecteur::Vider() {
  if (m_texte.isEmpty()) return;
  const QString texte = m_texte;
  m_texte.clear();
  switch (E().destination) {
    case Destination::Corps: {
      // The order counts: the cursor is first moved to the right cell, then a pending paragraph is
      // opened there, then the text goes in.
      AjusterTables(NiveauParagraphe());
      AssurerBloc();
      Courante().curseur.insertText(texte, FormatTexte());
      if (!m_champs.empty() && E().resultatChamp) m_champs.back().texteVu = true;
      break;
    }
    case Destination::TablePolices: {
      // A name may arrive in pieces, so it is gathered until its semicolon. The number it is
      // stored under is the one \f gave in this group.
      m_nomPolice += texte;
      const qsizetype fin = m_nomPolice.indexOf(QLatin1Char(';'));
      if (fin >= 0) {
        m_polices.insert(E().police, m_nomPolice.left(fin).trimmed());
        m_nomPolice.clear();
      }
      break;
    }
    case Destination::TableCouleurs:
      // Each semicolon ends an entry: ;\red255\green0\blue0; gives entry 0 and then a red entry 1.
      // Components go back to 0 so that the next entry does not inherit them.
      for (const QChar c : texte) {
        if (c == QLatin1Char(';')) {
          // The first entry, often empty, is the automatic colour.
          m_couleurs << QColor(m_rouge, m_vert, m_bleu);
          m_rouge = m_vert = m_bleu = 0;
        }
      }
      break;
    case Destination::InstructionChamp:
      if (!m_champs.empty()) m_champs.back().instruction += texte;
      break;
    case Destination::NomPropriete:
      m_nomPropriete += texte;
      break;
    default:
      break;
  }
}

void Lecteur::Caractere(QChar c) {
  // Picture digits do not come this way: Lire appends them to m_hexa directly.
  if (E().destination == Destination::Ignorer || E().destination == Destination::Image) return;
  m_texte += c;
}

void Lecteur::Symbole(char c) {
  switch (c) {
    case '\\':
    case '{':
    case '}':
      if (m_aSauter > 0) --m_aSauter;
      else Caractere(QLatin1Char(c));
      break;
    case '~':
      Caractere(QChar(0x00A0));
      break;
    case '_':
      Caractere(QChar(0x2011));
      break;
    case '*':
      E().etoile = true;
      break;
    default:
      break;
  }
}

// Opens the paragraph announced by the last \par, now that something is to go into it. The
// character format is reset, and the paragraph's own format comes from the current state.
void Lecteur::AssurerBloc() {
  Cible& cible = Courante();
  if (!cible.enAttente) return;
  cible.enAttente = false;
  cible.curseur.insertBlock(FormatParagraphe(), QTextCharFormat());
  AppliquerParagraphe();
}

QColor Lecteur::Couleur(int index, const QColor& parDefaut) const {
  // Index 0 is the automatic colour, so it gives the caller's default, as does an index outside
  // the table.
  return index > 0 && index < m_couleurs.size() ? m_couleurs[index] : parDefaut;
}

QColor Lecteur::CouleurTrame(const Trame& trame) const {
  const QColor fond = Couleur(trame.fond, Qt::white);
  if (trame.pourcentage < 0) return fond;
  const QColor motif = Couleur(trame.motif, Qt::black);
  // The percentage is in hundredths: 2500 is a quarter. Black at 2500 over white gives 255 * 0.75
  // = 191.25, so 191 for each component.
  const double part = std::clamp(trame.pourcentage, 0, 10000) / 10000.0;
  auto melange = [part](int a, int b) { return static_cast<int>(std::lround(a * (1 - part) + b * part)); };
  return QColor(melange(fond.red(), motif.red()), melange(fond.green(), motif.green()), melange(fond.blue(), motif.blue()));
}

// The paragraph's format with its borders and shading.
QTextBlockFormat Lecteur::FormatParagraphe() {
  QTextBlockFormat format = E().paragraphe;
  if (E().trame.Definie()) format.setBackground(CouleurTrame(E().trame));
  for (int cote = 0; cote < 4; ++cote) {
    const Bordure& b = E().bordures[cote];
    if (!b.definie) continue;
    // Qt's block format has no borders of its own, so each side is kept as a property, style,
    // width and colour name, which the RTF writer splits again at the spaces.
    format.setProperty(RtfTx::ProprieteBordureParagraphe + cote,
                       QStringLiteral("%1 %2 %3").arg(b.style).arg(b.largeur).arg(Couleur(b.couleur, Qt::black).name()));
  }
  return format;
}

// Border words: a side (\clbrdrt, \brdrb, \box...), then its style, width
// and colour.
void Lecteur::MotDeBordure(const QByteArray& mot, int parametre) {
  static const QHash<QByteArray, int> cotes = {{"clbrdrt", 0},  {"clbrdrl", 1},  {"clbrdrb", 2},
                                               {"clbrdrr", 3},  {"brdrt", 10},   {"brdrl", 11},
                                               {"brdrb", 12},   {"brdrr", 13},   {"box", 14}};
  if (const auto it = cotes.find(mot); it != cotes.end()) {
    m_coteBordure = *it;
    Bordures& bordures = m_coteBordure < 10 ? m_definitionSuivante.bordures : E().bordures;
    // Naming a side starts it afresh as a single line without a width. Code 2 is a cell's bottom
    // side, 12 a paragraph's, and 14 matches the four sides at once.
    for (int cote = 0; cote < 4; ++cote)
      if (m_coteBordure == cote || m_coteBordure == cote + 10 || m_coteBordure == 14) bordures[cote] = Bordure{true};
    return;
  }
  // Style or width words that follow no side, as after \trowd or \cellx, are dropped so that they
  // do not alter the side named last.
  if (m_coteBordure < 0) return;
  Bordures& bordures = m_coteBordure < 10 ? m_definitionSuivante.bordures : E().bordures;
  for (int cote = 0; cote < 4; ++cote) {
    if (m_coteBordure != cote && m_coteBordure != cote + 10 && m_coteBordure != 14) continue;
    Bordure& b = bordures[cote];
    if (mot == "brdrw") b.largeur = std::clamp(parametre, 0, 1000);
    else if (mot == "brdrcf") b.couleur = parametre;
    else if (mot == "brdrnone" || mot == "brdrnil" || mot == "brdrtbl") b.style = 0;
    else if (mot == "brdrdb") b.style = 2;
    else if (mot == "brdrdot") b.style = 3;
    else if (mot.startsWith("brdrdash")) b.style = 4;
    else if (mot != "brsp") b.style = 1;  // single, thick, hairline, and the styles Qt does not draw
  }
}

void Lecteur::FormaterCellule(QTextTable* table, int ligne, int colonne, const DefinitionCellule& definition) {
  if (colonne >= table->columns() || ligne >= table->rows()) return;
  QTextTableCell cellule = table->cellAt(ligne, colonne);
  // Starts from the cell's present format so that properties not named here are kept.
  QTextTableCellFormat format = cellule.format().toTableCellFormat();
  bool change = false;
  if (definition.trame.Definie()) {
    format.setBackground(CouleurTrame(definition.trame));
    change = true;
  }
  static const QTextFrameFormat::BorderStyle styles[] = {QTextFrameFormat::BorderStyle_None,
                                                        QTextFrameFormat::BorderStyle_Solid,
                                                        QTextFrameFormat::BorderStyle_Double,
                                                        QTextFrameFormat::BorderStyle_Dotted,
                                                        QTextFrameFormat::BorderStyle_Dashed};
  for (int cote = 0; cote < 4; ++cote) {
    const Bordure& b = definition.bordures[cote];
    if (!b.definie) continue;
    // A border without a width is the thinnest one: a pixel.
    const double largeur = b.style == 0 ? 0 : std::max(b.largeur, 15) / 15.0;
    // The width just computed is in pixels: 30 twips give 2, and a missing width gives 1. Style 0
    // gives 0 whatever width was read.
    const QBrush brosse(Couleur(b.couleur, Qt::black));
    const auto style = styles[std::clamp(b.style, 0, 4)];
    switch (cote) {
      case 0: format.setTopBorder(largeur); format.setTopBorderBrush(brosse); format.setTopBorderStyle(style); break;
      case 1: format.setLeftBorder(largeur); format.setLeftBorderBrush(brosse); format.setLeftBorderStyle(style); break;
      case 2: format.setBottomBorder(largeur); format.setBottomBorderBrush(brosse); format.setBottomBorderStyle(style); break;
      default: format.setRightBorder(largeur); format.setRightBorderBrush(brosse); format.setRightBorderStyle(style); break;
    }
    change = true;
  }
  if (change) cellule.setFormat(format);
}

// Runs when a paragraph opens and again when it ends, since its properties may still change after
// its first text; the state at the end is what stays.
void Lecteur::AppliquerParagraphe() {
  Cible& cible = Courante();
  QTextBlockFormat format = FormatParagraphe();
  if (m_pageEnAttente) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  cible.curseur.setBlockFormat(format);
  const QTextBlock bloc = cible.curseur.block();
  if (E().liste == 0) {
    if (bloc.textList()) bloc.textList()->remove(bloc);
    cible.liste = nullptr;
    return;
  }
  if (bloc.textList() && bloc.textList() == cible.liste) return;
  // The paragraph joins the list before it if kind and indent agree, which keeps the numbering
  // going. Inside tables a new list is made instead.
  if (cible.liste && cible.genreListe == E().liste && cible.retraitListe == E().retraitListe &&
      cible.tables.empty()) {
    cible.liste->add(bloc);
    return;
  }
  QTextListFormat formatListe;
  formatListe.setStyle(E().liste == 2 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
  formatListe.setIndent(E().retraitListe);
  cible.liste = cible.curseur.createList(formatListe);
  cible.genreListe = E().liste;
  cible.retraitListe = E().retraitListe;
}

// Adjusting the tables and opening the block come first even without text, so two \par in a row
// leave an empty paragraph. The next block is only noted as pending.
void Lecteur::FinParagraphe() {
  AjusterTables(NiveauParagraphe());
  AssurerBloc();
  AppliquerParagraphe();
  m_pageEnAttente = false;
  Courante().enAttente = true;
}

// Opens or closes tables until the cursor stands at depth niveau (0 the
// text outside tables), in the cell the row is at.
void Lecteur::AjusterTables(int niveau) {
  Cible& cible = Courante();
  while (static_cast<int>(cible.tables.size()) > niveau) FinirTable();
  // The cell the content goes to, before a table is opened in it.
  auto preparer = [&] {
    // The row comes before the cell: NouvelleLigne resets the cell count and asks for a cell to be
    // opened, which the second test then does.
    if (cible.tables.empty()) return;
    NiveauTable& courant = cible.tables.back();
    if (courant.ligneFinie) NouvelleLigne(courant);
    if (courant.celluleAOuvrir) OuvrirCellule(courant);
  };
  // Readies the enclosing cell, so that a nested table is inserted in the cell being filled and
  // not in the one just ended.
  preparer();
  while (static_cast<int>(cible.tables.size()) < niveau) {
    OuvrirTable();
    preparer();
  }
}

void Lecteur::OuvrirTable() {
  Cible& cible = Courante();
  NiveauTable niveau;
  // Only the outermost table knows its boundaries at this point. A nested one starts with a single
  // column, and OuvrirCellule adds others as cells come.
  niveau.parBornes = cible.tables.empty();
  const std::vector<DefinitionCellule> definitions = niveau.parBornes ? m_definitions : std::vector<DefinitionCellule>{};
  for (const DefinitionCellule& d : definitions) AjouterBorne(niveau, d.borne);
  QTextTableFormat format;
  format.setCellPadding(2);
  format.setCellSpacing(0);
  format.setBorderCollapse(true);
  // The table stands where the pending paragraph would have been, so no block is opened for it.
  cible.enAttente = false;
  niveau.table = cible.curseur.insertTable(1, std::max<int>(1, static_cast<int>(niveau.grille.size())), format);
  niveau.lignes.push_back(definitions);
  niveau.celluleAOuvrir = true;
  cible.liste = nullptr;
  cible.tables.push_back(niveau);
  // Works on the stored copy; changes made to the local one would be lost.
  OuvrirCellule(cible.tables.back());
}

void Lecteur::NouvelleLigne(NiveauTable& niveau) {
  // An outer row takes the latest \trowd, which stays in force for rows that bring no definition.
  // A nested row borrows the definitions of the row above until \nestrow supplies its own.
  const std::vector<DefinitionCellule> definitions = niveau.parBornes ? m_definitions : niveau.lignes.back();
  // A nested row's boundaries, given after its cells, are no grid: its
  // cells stand one per column.
  if (niveau.parBornes)
    for (const DefinitionCellule& d : definitions) AjouterBorne(niveau, d.borne);
  niveau.table->appendRows(1);
  ++niveau.ligne;
  niveau.cellule = 0;
  niveau.ligneFinie = false;
  niveau.celluleAOuvrir = true;
  niveau.lignes.push_back(definitions);
}

// The column of the grid where a boundary stands, once it is there; a new
// boundary adds a column to the table.
int Lecteur::AjouterBorne(NiveauTable& niveau, int borne) {
  auto& grille = niveau.grille;
  // With edges 1000 and 2000, a boundary at 1005 is taken as the first one, position 0. One at
  // 1500 is new: it goes in at position 1 and splits the second column.
  const auto proche = std::lower_bound(grille.begin(), grille.end(), borne - kToleranceBorne);
  if (proche != grille.end() && *proche <= borne + kToleranceBorne) return static_cast<int>(proche - grille.begin());
  const int position = static_cast<int>(proche - grille.begin());
  if (grille.size() >= 1000) return position;
  grille.insert(proche, borne);
  // Rows already filled get the extra column too. FinirTable then merges it into the cell that
  // covered that place.
  if (niveau.table) niveau.table->insertColumns(position, 1);
  return position;
}

int Lecteur::PositionBorne(const NiveauTable& niveau, int borne) const {
  const auto& grille = niveau.grille;
  // Keeps the last line from stepping before the start of an empty grid. A boundary beyond the
  // last edge is held to the last column.
  if (grille.empty()) return 0;
  const auto proche = std::lower_bound(grille.begin(), grille.end(), borne - kToleranceBorne);
  return static_cast<int>(std::min(proche, grille.end() - 1) - grille.begin());
}

// Puts the cursor in the cell being filled: the column of the grid where
// the cell starts, or the next column for a cell the row did not define.
void Lecteur::OuvrirCellule(NiveauTable& niveau) {
  Cible& cible = Courante();
  const auto& definitions = niveau.lignes.back();
  int colonne = niveau.cellule;
  if (niveau.parBornes && !definitions.empty()) {
    const int n = static_cast<int>(definitions.size());
    // A cell starts one column after the edge that ends the cell before it. With grid 1000, 2000,
    // 3000 and a row that defines 2000 and 3000, cell 1 opens in column 2. Cells beyond the
    // definitions take the columns that follow.
    if (niveau.cellule == 0) colonne = 0;
    else if (niveau.cellule <= n) colonne = PositionBorne(niveau, definitions[niveau.cellule - 1].borne) + 1;
    else colonne = PositionBorne(niveau, definitions[n - 1].borne) + 1 + (niveau.cellule - n);
  }
  colonne = std::min(colonne, 999);
  if (colonne >= niveau.table->columns()) niveau.table->appendColumns(colonne + 1 - niveau.table->columns());
  niveau.celluleAOuvrir = false;
  // A cell already has its first block, so a pending one would add an empty paragraph at its top.
  cible.enAttente = false;
  cible.liste = nullptr;
  cible.curseur = niveau.table->cellAt(niveau.ligne, colonne).firstCursorPosition();
}

void Lecteur::FinCellule(int niveau) {
  if (CelluleVideEnTrop(niveau)) {
    ++Courante().tables.back().cellule;
    return;
  }
  // Going through the same steps for an empty cell moves the cursor into it, so that its paragraph
  // format is applied there.
  AjusterTables(niveau);
  AssurerBloc();
  AppliquerParagraphe();
  m_pageEnAttente = false;
  Cible& cible = Courante();
  NiveauTable& table = cible.tables.back();
  ++table.cellule;
  // The next cell is opened when content or another cell end comes, so the end of a row's last
  // cell adds no column.
  table.celluleAOuvrir = true;
  cible.enAttente = false;
  cible.liste = nullptr;
}

// An empty cell past the cells its top-level row defines: some writers end
// a row holding a nested table with one such cell more. It adds no column.
bool Lecteur::CelluleVideEnTrop(int niveau) {
  const Cible& cible = Courante();
  if (static_cast<int>(cible.tables.size()) != niveau || m_texte.size() > 0) return false;
  const NiveauTable& table = cible.tables.back();
  // The extra cell must be untouched: no text waiting, no cell entered, no paragraph pending and
  // the row not yet ended.
  if (!table.parBornes || !table.celluleAOuvrir || table.ligneFinie || cible.enAttente) return false;
  const auto& definitions = table.lignes.back();
  return !definitions.empty() && table.cellule >= static_cast<int>(definitions.size());
}

void Lecteur::FinLigne(int niveau) {
  Cible& cible = Courante();
  // A row end without an open table at that depth has no cells to close and is ignored.
  if (static_cast<int>(cible.tables.size()) < niveau) return;
  NiveauTable& table = cible.tables[niveau - 1];
  if (niveau > 1) {
    // A nested row is described after its cells.
    table.lignes.back() = m_definitionsImbriquees;
  }
  // Only marked here: the next row is added when content for it comes, so the last \row leaves no
  // empty row behind.
  table.ligneFinie = true;
}

void Lecteur::FinirTables() {
  while (!Courante().tables.empty()) FinirTable();
}

// Closes the innermost table: column widths and merged cells, once every
// cell holds its text.
void Lecteur::FinirTable() {
  // Works in steps: find the columns each cell covers, set the widths, format the cells, merge
  // them, then move the cursor out of the table.
  Cible& cible = Courante();
  if (cible.tables.empty()) return;
  const NiveauTable niveau = cible.tables.back();
  cible.tables.pop_back();
  QTextTable* table = niveau.table;
  const int lignes = std::min<int>(table->rows(), static_cast<int>(niveau.lignes.size()));

  // Each cell of each row as the columns it covers.
  struct Place {
    int debut, fin;
    DefinitionCellule definition;
  };
  std::vector<std::vector<Place>> places(lignes);
  for (int ligne = 0; ligne < lignes; ++ligne) {
    const auto& definitions = niveau.lignes[ligne];
    int debut = 0;
    for (const DefinitionCellule& d : definitions) {
      // On the grid 1000, 2000, 3000 a row that defines 2000 and 3000 gives columns 0 to 1 and
      // then 2 to 2. The maximum keeps at least one column for a cell whose edge does not lie
      // beyond the one before.
      const int fin = niveau.parBornes ? std::max(debut, PositionBorne(niveau, d.borne)) : debut;
      places[ligne].push_back({debut, fin, d});
      debut = fin + 1;
    }
  }

  QList<QTextLength> largeurs;
  if (niveau.parBornes) {
    int precedente = 0;
    for (const int borne : niveau.grille) {
      // Edges become widths in pixels: 1500 and 4500 give 100 and 200. A width is at least one
      // twip.
      largeurs << QTextLength(QTextLength::FixedLength, std::max(1, borne - precedente) / 15.0);
      precedente = std::max(precedente, borne);
    }
  } else {
    // A nested table has no common grid, so the first row with definitions sets the widths.
    for (const auto& definitions : niveau.lignes) {
      if (definitions.empty()) continue;
      int precedente = 0;
      for (const DefinitionCellule& d : definitions) {
        largeurs << QTextLength(QTextLength::FixedLength, std::max(1, d.borne - precedente) / 15.0);
        precedente = std::max(precedente, d.borne);
      }
      break;
    }
  }
  if (!largeurs.isEmpty()) {
    QTextTableFormat format = table->format();
    format.setColumnWidthConstraints(largeurs);
    table->setFormat(format);
  }

  for (int ligne = 0; ligne < lignes; ++ligne)
    for (const Place& place : places[ligne])
      if (!place.definition.suiteH && !place.definition.suiteV) FormaterCellule(table, ligne, place.debut, place.definition);

  // Each merge is made once, from its top left cell. For a merged block of two by two, that cell
  // has both fusion marks: the row search takes in the neighbour marked suiteH, the search below
  // counts one row marked suiteV, and mergeCells gets 2 rows and 2 columns.
  for (int ligne = 0; ligne < lignes; ++ligne) {
    const auto& rang = places[ligne];
    for (size_t k = 0; k < rang.size(); ++k) {
      const Place& place = rang[k];
      if (place.definition.suiteH || place.definition.suiteV) continue;
      int fin = place.fin;
      if (place.definition.fusionH) {
        for (size_t suite = k + 1; suite < rang.size() && rang[suite].definition.suiteH; ++suite) fin = rang[suite].fin;
      }
      int hauteur = 1;
      if (place.definition.fusionV) {
        for (int dessous = ligne + 1; dessous < lignes; ++dessous) {
          const auto& suivante = places[dessous];
          // The cell below must start in the same column and be marked as a continuation; the
          // first row where this fails ends the merge.
          const auto meme = std::find_if(suivante.begin(), suivante.end(),
                                         [&](const Place& p) { return p.debut == place.debut; });
          if (meme == suivante.end() || !meme->definition.suiteV) break;
          ++hauteur;
        }
      }
      // Definitions can name more cells than the table has columns or rows, so the span is cut to
      // what exists.
      const int largeur = std::min(fin - place.debut + 1, table->columns() - place.debut);
      hauteur = std::min(hauteur, table->rows() - ligne);
      if (largeur > 1 || hauteur > 1) table->mergeCells(ligne, place.debut, hauteur, largeur);
    }
  }
  // Qt keeps a block after a table. The cursor goes there, and as that block is there already,
  // none is pending.
  cible.curseur.setPosition(table->lastPosition() + 1);
  cible.liste = nullptr;
  cible.enAttente = false;
}

void Lecteur::InsererImage() {
  QByteArray octets = QByteArray::fromHex(m_hexa);
  m_hexa.clear();
  // The wanted size in twips comes before the pixel size, and the scale is a percentage:
  // \picwgoal3000 with \picscalex50 gives 200 and then 100 pixels.
  double largeur = m_picwgoal > 0 ? m_picwgoal / 15.0 : m_picw;
  double hauteur = m_pichgoal > 0 ? m_pichgoal / 15.0 : m_pich;
  largeur = largeur * m_echelleX / 100.0;
  hauteur = hauteur * m_echelleY / 100.0;
  // A picture is content like text, so the cell and the paragraph it goes into are prepared the
  // same way.
  AjusterTables(NiveauParagraphe());
  AssurerBloc();
  if (m_genreImage == "png" || m_genreImage == "jpeg") {
    if (DocumentTx::InsererImage(Courante().curseur, octets, largeur, hauteur)) return;
  }
  // Metafiles and unreadable pictures: a grey frame of the same size.
  if (largeur <= 0 || largeur > 4000) largeur = 96;
  if (hauteur <= 0 || hauteur > 4000) hauteur = 96;
  // A size below one pixel would round down to an empty image, hence the minimum of 1.
  QImage remplacement(std::max(1, int(largeur)), std::max(1, int(hauteur)), QImage::Format_RGB32);
  remplacement.fill(QColor(201, 201, 201));
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  remplacement.save(&tampon, "PNG");
  DocumentTx::InsererImage(Courante().curseur, png, largeur, hauteur);
}

// Runs after the group's state is off the stack: ferme is the closed group and E() the one around
// it. A difference in destination between the two shows that a picture or a field instruction is
// complete.
void Lecteur::FinDeGroupe(const Etat& ferme) {
  if (ferme.destination == Destination::Image && E().destination != Destination::Image) {
    InsererImage();
    return;
  }
  // A font name that lacked its semicolon is stored when its group ends, under the closed group's
  // number, as the outer state may hold another.
  if (ferme.destination == Destination::TablePolices && !m_nomPolice.trimmed().isEmpty()) {
    m_polices.insert(ferme.police, m_nomPolice.trimmed().remove(QLatin1Char(';')));
    m_nomPolice.clear();
  }
  if (ferme.destination == Destination::InstructionChamp && E().destination != Destination::InstructionChamp &&
      !m_champs.empty()) {
    ChampEnCours& champ = m_champs.back();
    QString instruction = champ.instruction.trimmed();
    // The name is what stands between the quotes, or else runs to the first space: MERGEFIELD "Nom
    // client" gives Nom client, MERGEFIELD Ville \b gives Ville. Other kinds of field are not
    // marked, and their result stays plain text.
    if (instruction.startsWith(QLatin1String("MERGEFIELD"), Qt::CaseInsensitive)) {
      instruction = instruction.mid(10).trimmed();
      QString nom;
      if (instruction.startsWith(QLatin1Char('"'))) {
        nom = instruction.mid(1).section(QLatin1Char('"'), 0, 0);
      } else {
        nom = instruction.section(QLatin1Char(' '), 0, 0);
      }
      champ.fusion = !nom.isEmpty();
      champ.nom = nom;
      champ.id = Courante().prochainChamp++;
    }
  }
  // The depth stored at \field is that of the stack once its group has closed, so the two are
  // equal exactly when the field ends.
  if (!m_champs.empty() && m_champs.back().profondeur == static_cast<int>(m_pile.size())) {
    // End of the field group: a merge field without a result shows its name.
    const ChampEnCours champ = m_champs.back();
    if (champ.fusion && !champ.texteVu) {
      m_champs.back().texteVu = true;
      const bool ancien = E().resultatChamp;
      // Treated as a result for a moment, so that FormatTexte marks the bracketed name as part of
      // the field.
      E().resultatChamp = true;
      m_texte = QLatin1Char('[') + champ.nom + QLatin1Char(']');
      Vider();
      E().resultatChamp = ancien;
    }
    m_champs.pop_back();
  }
  // Leaves a header or footer when its group ends, and text then goes on where the body had
  // stopped. The body's own target stays at the bottom of the stack.
  if (m_cibles.size() > 1 && Courante().profondeur == static_cast<int>(m_pile.size())) {
    FinirTables();
    m_cibles.pop_back();
  }
}

// The order of the tests matters: destinations that take only their own words come first, then
// words that open a destination, then unknown groups marked with \*, and last the words that
// change text or layout.
void Lecteur::MotDeControle(const QByteArray& mot, bool aParametre, int parametre) {
  Etat& e = E();
  const bool etoile = e.etoile;
  e.etoile = false;
  if (e.destination == Destination::Ignorer) return;

  if (e.destination == Destination::Image) {
    if (mot == "pngblip") m_genreImage = "png";
    else if (mot == "jpegblip") m_genreImage = "jpeg";
    else if (mot == "wmetafile" || mot == "emfblip" || mot == "macpict" || mot == "dibitmap" || mot == "wbitmap")
      m_genreImage = mot;
    else if (mot == "picw") m_picw = parametre;
    else if (mot == "pich") m_pich = parametre;
    else if (mot == "picwgoal") m_picwgoal = parametre;
    else if (mot == "pichgoal") m_pichgoal = parametre;
    else if (mot == "picscalex") m_echelleX = parametre > 0 ? parametre : 100;
    else if (mot == "picscaley") m_echelleY = parametre > 0 ? parametre : 100;
    return;
  }
  if (e.destination == Destination::Forme || e.destination == Destination::NomPropriete ||
      e.destination == Destination::ValeurImage) {
    // Name and value come in sibling groups, so the name is kept in a member until the value's \sv
    // reads it.
    if (mot == "sn") {
      Vider();
      m_nomPropriete.clear();
      e.destination = Destination::NomPropriete;
    } else if (mot == "sv") {
      Vider();
      e.destination = m_nomPropriete.trimmed() == QLatin1String("pib") ? Destination::ValeurImage : Destination::Ignorer;
    } else if (mot == "shprslt" || mot == "shptxt") {
      // The shape's fallback rendering: its picture is read from "pib".
      e.destination = Destination::Ignorer;
    }
    // Of a shape only a \pict inside the value of pib goes on to the picture code below; other
    // words stop here.
    if (mot != "pict" || e.destination != Destination::ValeurImage) return;
  }
  // Destinations.
  if (mot == "shp") {
    // As with the destinations below, waiting text is delivered first, while it still belongs to
    // the old destination.
    Vider();
    e.destination = Destination::Forme;
    return;
  }
  if (mot == "fonttbl") {
    Vider();
    e.destination = Destination::TablePolices;
    return;
  }
  if (mot == "colortbl") {
    Vider();
    e.destination = Destination::TableCouleurs;
    return;
  }
  if (mot == "pict") {
    Vider();
    e.destination = Destination::Image;
    m_hexa.clear();
    m_genreImage.clear();
    // Sizes and scales are cleared so that a picture which leaves them out does not take those of
    // the one before.
    m_picw = m_pich = m_picwgoal = m_pichgoal = 0;
    m_echelleX = m_echelleY = 100;
    return;
  }
  if (mot == "field") {
    Vider();
    ChampEnCours champ;
    // One less than the present depth, which is what the stack will have when FinDeGroupe sees the
    // field's group closed.
    champ.profondeur = static_cast<int>(m_pile.size()) - 1;
    m_champs.push_back(champ);
    return;
  }
  if (mot == "fldinst") {
    Vider();
    e.destination = Destination::InstructionChamp;
    return;
  }
  if (mot == "fldrslt") {
    Vider();
    e.resultatChamp = true;
    return;
  }
  if (mot == "header" || mot == "headerr" || mot == "headerl" || mot == "headerf" || mot == "footer" ||
      mot == "footerr" || mot == "footerl" || mot == "footerf") {
    Vider();
    int partie = Tx::Entete;
    if (mot == "headerl") partie = Tx::EntetePaire;
    else if (mot == "headerf") partie = Tx::EntetePremiere;
    else if (mot == "footer" || mot == "footerr") partie = Tx::PiedDePage;
    else if (mot == "footerl") partie = Tx::PiedPaire;
    else if (mot == "footerf") partie = Tx::PiedPremiere;
    m_document.HeaderFooter(partie, true);
    QTextDocument* document = m_document.Document(partie);
    // A part given twice keeps the later text. Several RTF words can lead to one part, as with
    // \header and \headerr.
    document->clear();
    Cible cible;
    cible.document = document;
    cible.curseur = QTextCursor(document);
    cible.profondeur = static_cast<int>(m_pile.size()) - 1;
    m_cibles.push_back(cible);
    // The part's group copied the state of the body, whose table, list and paragraph settings must
    // not reach the part's first paragraph.
    e.paragraphe = QTextBlockFormat();
    e.dansTable = false;
    e.itap = 0;
    e.liste = 0;
    return;
  }
  // Paragraph numbering of the older form ({\*\pn ...}): its kind and
  // indent belong to the paragraph around the group.
  auto pourLeParagraphe = [this](int liste, int retrait) {
    // Writes to the present group and the one around it: \pard and the text stand outside the \pn
    // group, whose own state is lost at its closing brace. A zero argument leaves that value
    // alone.
    for (size_t k = m_pile.size() >= 2 ? m_pile.size() - 2 : 0; k < m_pile.size(); ++k) {
      if (liste) m_pile[k].liste = liste;
      if (retrait) m_pile[k].retraitListe = retrait;
    }
  };
  // These words have to be tested before the rule that skips groups marked with \*, since \pn is
  // written with that mark.
  if (mot == "pn" || mot == "pnlvlblt") {
    pourLeParagraphe(1, 0);
    return;
  }
  if (mot == "pnlvlbody" || mot == "pndec") {
    pourLeParagraphe(2, 0);
    return;
  }
  if (mot == "pnindent") {
    pourLeParagraphe(0, std::max(1, parametre / 360));
    return;
  }
  if (mot == "pntxtb" || mot == "pntxta") {
    e.destination = Destination::Ignorer;
    return;
  }
  if (mot == "listtable" || mot == "listoverridetable") {
    Vider();
    e.destination = mot == "listtable" ? Destination::TableListes : Destination::RenvoisListes;
    return;
  }
  if (e.destination == Destination::TableListes) {
    // Only the first level's number format is kept. The list's number comes after its levels, so
    // the format waits in m_genreListe until \listid.
    if (mot == "list") {
      m_niveauxListe = 0;
      m_genreListe = 23;
    } else if (mot == "listlevel") {
      ++m_niveauxListe;
    } else if (mot == "levelnfc" && m_niveauxListe == 1) {
      m_genreListe = parametre;
    } else if (mot == "listid") {
      m_genresListes.insert(parametre, m_genreListe);
    }
    return;
  }
  if (e.destination == Destination::RenvoisListes) {
    // Paragraphs name an override with \ls and not the list itself, so this links the two; a list
    // not found counts as bullets.
    if (mot == "listid") m_listeRenvoyee = parametre;
    else if (mot == "ls") m_genresParRenvoi.insert(parametre, m_genresListes.value(m_listeRenvoyee, 23));
    return;
  }
  // Returning leaves the destination as it is, so the picture inside \*\shppict is read. Its
  // double in nonshppict is skipped, and the picture appears once.
  if (mot == "shppict" || mot == "qrvtx") return;
  if (mot == "nesttableprops") {
    Vider();
    e.proprietesImbriquees = true;
    m_definitionsImbriquees.clear();
    m_definitionSuivante = {};
    return;
  }
  // The mark \* means that a reader which does not know the word may skip the group; the words
  // known here have been handled above.
  if (etoile || DestinationsIgnorees().contains(mot)) {
    Vider();
    // Inside a \pn group the list kind has been taken: hand it to the paragraph.
    e.destination = Destination::Ignorer;
    return;
  }

  if (e.destination == Destination::TablePolices) {
    if (mot == "f") {
      // Delivers the name read so far under the old font number before the new one replaces it.
      Vider();
      e.police = parametre;
    }
    return;
  }
  if (e.destination == Destination::TableCouleurs) {
    // A waiting semicolon must end the previous colour before a component of the next one is
    // stored.
    Vider();
    if (mot == "red") m_rouge = parametre;
    else if (mot == "green") m_vert = parametre;
    else if (mot == "blue") m_bleu = parametre;
    return;
  }
  if (e.destination == Destination::InstructionChamp) return;

  // Unicode and special characters.
  if (mot == "u") {
    int code = parametre < 0 ? parametre + 65536 : parametre;
    Caractere(QChar(static_cast<char16_t>(code)));
    m_aSauter = e.uc;
    return;
  }
  if (mot == "uc") {
    e.uc = parametre;
    return;
  }
  // A control word among the fallback characters counts as one of them and has no effect.
  if (m_aSauter > 0) {
    --m_aSauter;
    return;
  }
  static const QHash<QByteArray, char16_t> speciaux = {
      {"tab", '\t'},       {"line", 0x2028},     {"emdash", 0x2014},    {"endash", 0x2013},
      {"bullet", 0x2022},  {"lquote", 0x2018},   {"rquote", 0x2019},    {"ldblquote", 0x201C},
      {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},   {"qmspace", 0x2005}};
  // These words are characters, so they join the waiting text without ending the run.
  if (const auto it = speciaux.find(mot); it != speciaux.end()) {
    Caractere(QChar(*it));
    return;
  }
  // The words below change the state, so the text before them is delivered first with the old one.
  Vider();
  QTextCharFormat& car = e.caractere;
  QTextBlockFormat& par = e.paragraphe;
  // A switch without a number or with one other than 0 turns on: \b and \b1 set bold, \b0 ends it.
  const bool actif = !aParametre || parametre != 0;
  if (mot == "par") FinParagraphe();
  else if (mot == "pard") {
    par = QTextBlockFormat();
    e.dansTable = false;
    e.itap = 0;
    e.liste = 0;
    e.bordures = {};
    e.trame = {};
    // Drops a paragraph side, whose borders were just cleared, but not a cell side, which belongs
    // to a row definition.
    if (m_coteBordure >= 10) m_coteBordure = -1;
    e.retraitListe = 1;
  } else if (mot == "plain") {
    car = QTextCharFormat();
    // Font 0 and 12 points are the base to which \plain returns. If the font table gave no font 0,
    // the family is left to the document's default.
    if (m_polices.contains(0)) car.setFontFamilies({m_polices.value(0)});
    car.setFontPointSize(12);
  } else if (mot == "intbl") e.dansTable = true;
  else if (mot == "itap") {
    e.itap = std::clamp(parametre, 0, 50);
    if (e.itap > 0) e.dansTable = true;
  }
  else if (mot == "ls") {
    const int genre = m_genresParRenvoi.value(parametre, 23);
    e.liste = genre == 255 ? 0 : genre == 23 ? 1 : 2;
  } else if (mot == "ilvl") e.retraitListe = std::max(1, parametre + 1);
  else if (mot == "cell") FinCellule(1);
  else if (mot == "nestcell") FinCellule(std::max(2, NiveauParagraphe()));
  else if (mot == "row") FinLigne(1);
  else if (mot == "nestrow") FinLigne(std::max(2, NiveauParagraphe()));
  else if (mot == "trowd") {
    (e.proprietesImbriquees ? m_definitionsImbriquees : m_definitions).clear();
    // Marks left from an unfinished cell must not pass into the new row's first cell.
    m_definitionSuivante = {};
    m_coteBordure = -1;
  } else if (mot == "clcbpat") m_definitionSuivante.trame.fond = parametre;
  else if (mot == "clcfpat") m_definitionSuivante.trame.motif = parametre;
  else if (mot == "clshdng") m_definitionSuivante.trame.pourcentage = parametre;
  else if (mot == "cbpat") e.trame.fond = parametre;
  else if (mot == "cfpat") e.trame.motif = parametre;
  else if (mot == "shading") e.trame.pourcentage = parametre;
  else if (mot.startsWith("clbrdr") || mot.startsWith("brdr") || mot == "box" || mot == "brsp")
    MotDeBordure(mot, parametre); else if (mot == "clmgf") m_definitionSuivante.fusionH = true;
  else if (mot == "clmrg") m_definitionSuivante.suiteH = true;
  else if (mot == "clvmgf") m_definitionSuivante.fusionV = true;
  else if (mot == "clvmrg") m_definitionSuivante.suiteV = true;
  else if (mot == "cellx") {
    m_definitionSuivante.borne = parametre;
    auto& definitions = e.proprietesImbriquees ? m_definitionsImbriquees : m_definitions;
    // The definition is stored complete and then cleared, so merge marks, borders and shading hold
    // for one cell only.
    if (definitions.size() < 1000) definitions.push_back(m_definitionSuivante);
    m_definitionSuivante = {};
    m_coteBordure = -1;
  } else if (mot == "page") {
    Cible& cible = Courante();
    if (cible.tables.empty()) {
      // A block's length counts its separator, so more than 1 means it holds text. That paragraph
      // is ended first, so the break falls on a new block; an empty or pending one takes the break
      // itself.
      if (!cible.enAttente && cible.curseur.block().length() > 1) {
        AppliquerParagraphe();
        cible.enAttente = true;
      }
      AssurerBloc();
      m_pageEnAttente = true;
      AppliquerParagraphe();
    }
  } else if (mot == "pagebb") m_pageEnAttente = true;
  else if (mot == "ql") par.setAlignment(Qt::AlignLeft);
  else if (mot == "qc") par.setAlignment(Qt::AlignHCenter);
  else if (mot == "qr") par.setAlignment(Qt::AlignRight);
  else if (mot == "qj") par.setAlignment(Qt::AlignJustify);
  else if (mot == "li") par.setLeftMargin(parametre / 15.0);
  else if (mot == "ri") par.setRightMargin(parametre / 15.0);
  else if (mot == "fi") par.setTextIndent(parametre / 15.0);
  else if (mot == "sb") par.setTopMargin(parametre / 15.0);
  else if (mot == "sa") par.setBottomMargin(parametre / 15.0);
  else if (mot == "tqr" || mot == "tqc" || mot == "tqdec") {
    m_genreTab = mot;  // taken by the next tab stop
  } else if (mot == "tx") {
    QList<QTextOption::Tab> tabs = par.tabPositions();
    QTextOption::TabType genre = QTextOption::LeftTab;
    if (m_genreTab == "tqr") genre = QTextOption::RightTab;
    else if (m_genreTab == "tqc") genre = QTextOption::CenterTab;
    else if (m_genreTab == "tqdec") genre = QTextOption::DelimiterTab;
    // The kind holds for one stop; the next \tx without a kind word is a left stop again.
    m_genreTab.clear();
    tabs << QTextOption::Tab(parametre / 15.0, genre);
    par.setTabPositions(tabs);
  } else if (mot == "b") car.setFontWeight(actif ? QFont::Bold : QFont::Normal);
  else if (mot == "i") car.setFontItalic(actif);
  else if (mot == "ul") car.setFontUnderline(actif);
  else if (mot == "ulnone" || mot == "ul0") car.setFontUnderline(false);
  else if (mot == "strike") car.setFontStrikeOut(actif);
  else if (mot == "super") car.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  else if (mot == "sub") car.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  else if (mot == "nosupersub") car.setVerticalAlignment(QTextCharFormat::AlignNormal);
  else if (mot == "f") {
    // A number missing from the font table leaves the font as it is.
    if (m_polices.contains(parametre)) car.setFontFamilies({m_polices.value(parametre)});
  } else if (mot == "fs") {
    if (parametre > 0) car.setFontPointSize(parametre / 2.0);
  } else if (mot == "cf") {
    // Index 0 is the automatic colour: the property is removed, so the document's own text colour
    // applies. An index beyond the table does the same.
    if (parametre > 0 && parametre < m_couleurs.size()) car.setForeground(m_couleurs[parametre]);
    else car.clearForeground();
  } else if (mot == "highlight" || mot == "chcbpat" || mot == "cb") {
    if (parametre > 0 && parametre < m_couleurs.size()) car.setBackground(m_couleurs[parametre]);
    else car.clearBackground();
  } else if (mot == "paperw" && parametre > 0) m_document.PageWidth = parametre;
  else if (mot == "paperh" && parametre > 0) m_document.PageHeight = parametre;
  else if (mot == "margl" || mot == "marglsxn") m_document.PageMarginL = parametre;
  else if (mot == "margr" || mot == "margrsxn") m_document.PageMarginR = parametre;
  else if (mot == "margt" || mot == "margtsxn") m_document.PageMarginT = parametre;
  else if (mot == "margb" || mot == "margbsxn") m_document.PageMarginB = parametre;
}

}  // namespace

// Clears the message of an earlier call, then reads with a new Lecteur, so no tables, lists or
// fonts carry over between texts.
bool RtfLecteur::Lire(const QByteArray& rtf, DocumentTx& cible) {
  m_erreur.clear();
  Lecteur lecteur(rtf, cible);
  return lecteur.Lire(m_erreur);
}

namespace RtfTx {

bool Lire(const QByteArray& rtf, DocumentTx& cible) {
  RtfLecteur lecteur;
  const bool lu = lecteur.Lire(rtf, cible);
  // Stored whatever the result, so a success does not leave an older message behind.
  g_derniereErreur = lecteur.Erreur();
  return lu;
}

QString DerniereErreur() { return g_derniereErreur; }

QString DecoderAnsi(const QByteArray& octets) { return Ansi::Decoder(octets); }

void CopierFragment(const QTextDocumentFragment& fragment, const QTextDocument& source, QTextCursor& cible) {
  // The pictures travel by name: copy each one the fragment shows.
  QTextDocument copie;
  // A fragment does not list its pictures, so it is laid out in a temporary document whose blocks
  // can be searched.
  QTextCursor(&copie).insertFragment(fragment);
  for (QTextBlock bloc = copie.begin(); bloc.isValid(); bloc = bloc.next()) {
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QUrl nom(format.toImageFormat().name());
      // A picture already in the target under that name is kept and the source's is not copied, so
      // the fragment then shows the target's picture.
      if (!cible.document()->resource(QTextDocument::ImageResource, nom).isValid())
        cible.document()->addResource(QTextDocument::ImageResource, nom,
                                      source.resource(QTextDocument::ImageResource, nom));
    }
  }
  // Done last, so the pictures are in the target by the time the text that names them arrives.
  cible.insertFragment(fragment);
}

}  // namespace RtfTx
