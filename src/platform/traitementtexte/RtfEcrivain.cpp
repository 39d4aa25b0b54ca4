/*
 * Writes a DocumentTx as RTF text. Ecrivain::Ecrire renders the header and footer parts and then
 * the body into separate buffers, and this rendering fills the font and colour tables. The head,
 * with those tables and the page set-up, is put together last and set before the buffers. Corps
 * walks the frames of one text document and passes control to Table and Paragraphe; Table calls
 * itself for a table inside a cell. Lengths taken from Qt formats are pixels and go through Twips,
 * while page measures are twips already.
 */
#include "core/Ansi.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/RtfTx.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <vector>

namespace {

// The first word is the part number given to DocumentTx::Document, kept as text so that both
// members of a pair have one type; Ecrire converts it. The second is the RTF destination that
// opens the part's group.
constexpr const char* kMotsParties[][2] = {{"1", "header"},   {"2", "headerf"},   {"4", "footer"},
                                           {"8", "footerf"},  {"128", "headerl"}, {"256", "footerl"}};

// Rounds to the nearest twip: 48 pixels give 720, and half a pixel gives 7.5 and so 8. Page sizes
// and margins are twips already and must not pass through here.
long Twips(double pixels) { return std::lround(pixels * 15.0); }

// Fonts and colours in the order of their first use, so that the tables
// come out the same for the same document.
class Tables {
 public:
  // Returns the font's number for \f, adding the family at first use. Numbers are positions in the
  // list, so an entry must not be moved or removed once a run has been written with it.
  int Police(const QString& famille) {
    const qsizetype k = m_polices.indexOf(famille);
    if (k >= 0) return static_cast<int>(k);
    m_polices << famille;
    return static_cast<int>(m_polices.size() - 1);
  }
  // Returns the colour's number for \cf and its kin, counted from 1: the table opens with an empty
  // entry 0, the automatic colour. The mask drops the alpha byte, so two colours that differ in
  // transparency alone share an entry.
  int Couleur(const QColor& couleur) {
    const QRgb rgb = couleur.rgb() & 0xFFFFFF;
    const qsizetype k = m_couleurs.indexOf(rgb);
    if (k >= 0) return static_cast<int>(k) + 1;
    m_couleurs << rgb;
    return static_cast<int>(m_couleurs.size());
  }
  // To be called once the texts are written, since a font or colour first met later would have a
  // number but no entry. The lone semicolon after \colortbl is entry 0, which is why Couleur
  // counts from 1.
  QByteArray Entete() const {
    QByteArray sortie = "{\\fonttbl";
    for (int k = 0; k < m_polices.size(); ++k) {
      sortie += "{\\f" + QByteArray::number(k) + "\\fnil " + Echapper(m_polices[k]) + ";}";
    }
    sortie += "}\n{\\colortbl;";
    for (const QRgb rgb : m_couleurs) {
      sortie += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
                "\\blue" + QByteArray::number(qBlue(rgb)) + ";";
    }
    sortie += "}\n";
    return sortie;
  }
  static QByteArray Echapper(const QString& texte);

 private:
  QStringList m_polices;
  QList<QRgb> m_couleurs;
};

QByteArray Tables::Echapper(const QString& texte) {
  QByteArray sortie;
  sortie.reserve(texte.size() + 8);
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      sortie += '\\';
      sortie += static_cast<char>(u);
    } else if (u == '\t') {
      // The space ends the control word and is not text; without it a letter that follows would be
      // read as part of the word.
      sortie += "\\tab ";
    } else if (u == 0x2028 || u == '\n') {
      sortie += "\\line ";
    } else if (u == 0x00A0) {
      sortie += "\\~";
    } else if (u >= 0x20 && u < 0x7F) {
      sortie += static_cast<char>(u);
    } else if (u < 0x20) {
      // Other control characters are dropped. The test has to follow the ones for tab and line
      // feed, which are below 0x20 as well.
      continue;
    } else {
      const QByteArray ansi = Ansi::Encoder(QString(c));
      if (ansi != "?" && Ansi::Decoder(ansi) == QString(c)) {
        sortie += "\\'" + ansi.toHex();
      } else {
        sortie += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "?";
      }
    }
  }
  return sortie;
}

class Ecrivain {
 public:
  explicit Ecrivain(const DocumentTx& document) : m_document(document) {}
  QByteArray Ecrire(bool natif);

 private:
  void Corps(const QTextDocument& document, QByteArray& sortie);
  void Cadre(QTextFrame* cadre, const QTextDocument& document, QByteArray& sortie);
  // niveau: 1 for a table of the text, 2 and more for a table in a cell;
  // largeur: the twips its columns without a fixed width share.
  void Table(QTextTable* table, const QTextDocument& document, QByteArray& sortie, int niveau, double largeur);
  QByteArray DefinitionLigne(QTextTable* table, int ligne, const std::vector<long>& bornes);
  // niveau: the depth of the table the paragraph is in, 0 outside tables.
  void Paragraphe(const QTextBlock& bloc, int niveau, const QTextDocument& document, QByteArray& sortie);
  QByteArray ProprietesCaractere(const QTextCharFormat& format, const QTextDocument& document);
  QByteArray Bordure(const char* mot, int style, long twips, const QColor& couleur);
  QByteArray BorduresCellule(const QTextTableCellFormat& format);
  QByteArray BorduresParagraphe(const QTextBlockFormat& format);
  void Image(const QTextImageFormat& format, const QTextDocument& document, QByteArray& sortie);

  const DocumentTx& m_document;
  Tables m_tables;
};

// The order matters: the default font is registered first to get number 0, which \deff0 names, and
// the parts and the body are rendered before Entete is asked for the tables.
QByteArray Ecrivain::Ecrire(bool natif) {
  // The default font is font 0 whatever the text uses.
  QString parDefaut = m_document.Document()->defaultFont().family();
  if (parDefaut.isEmpty()) parDefaut = QStringLiteral("Arial");
  m_tables.Police(parDefaut);

  // Parts go to a buffer of their own because they stand between the head and the body in the
  // output, yet must be rendered before the head can be.
  QByteArray parties;
  for (const auto& [numero, mot] : kMotsParties) {
    const QTextDocument* partie = m_document.Document(QByteArray(numero).toInt());
    if (!partie) continue;
    parties += QByteArray("{\\") + mot + "\n";
    Corps(*partie, parties);
    parties += "}\n";
  }
  QByteArray corps;
  Corps(*m_document.Document(), corps);

  QByteArray sortie = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
  if (natif) sortie += "{\\*\\qrvtx1}\n";
  sortie += m_tables.Entete();
  sortie += "\\paperw" + QByteArray::number(std::lround(m_document.PageWidth)) + "\\paperh" +
            QByteArray::number(std::lround(m_document.PageHeight)) + "\\margl" +
            QByteArray::number(std::lround(m_document.PageMarginL)) + "\\margr" +
            QByteArray::number(std::lround(m_document.PageMarginR)) + "\\margt" +
            QByteArray::number(std::lround(m_document.PageMarginT)) + "\\margb" +
            QByteArray::number(std::lround(m_document.PageMarginB));
  // First-page and left-page parts need these words to be shown: \titlepg gives the first page its
  // own header and footer, \facingp separates left pages from right ones.
  if (m_document.Document(Tx::EntetePremiere) || m_document.Document(Tx::PiedPremiere)) sortie += "\\titlepg";
  if (m_document.Document(Tx::EntetePaire) || m_document.Document(Tx::PiedPaire)) sortie += "\\facingp";
  sortie += "\n";
  sortie += parties;
  sortie += corps;
  sortie += "}\n";
  return sortie;
}

void Ecrivain::Corps(const QTextDocument& document, QByteArray& sortie) {
  Cadre(document.rootFrame(), document, sortie);
}

void Ecrivain::Cadre(QTextFrame* cadre, const QTextDocument& document, QByteArray& sortie) {
  for (auto it = cadre->begin(); !it.atEnd(); ++it) {
    // The iterator gives either a child frame or a block. A frame that is no table has no RTF form
    // here: its paragraphs join the surrounding text in order.
    if (QTextFrame* enfant = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(enfant))
        Table(table, document, sortie, 1, m_document.PageWidth - m_document.PageMarginL - m_document.PageMarginR);
      else Cadre(enfant, document, sortie);
    } else {
      Paragraphe(it.currentBlock(), 0, document, sortie);
      // The last paragraph gets its \par too. Lecteur opens a new block only when more content
      // comes, so reading this back adds no empty paragraph at the end.
      sortie += "\\par\n";
    }
  }
}

// The right edge of each column, in twips from the table's left: a fixed
// width as it is, any other an equal share of largeur.
std::vector<long> BornesColonnes(QTextTable* table, double largeur) {
  const auto largeurs = table->format().columnWidthConstraints();
  // With a width of 9000 twips and three columns a share is 3000. If the first column is fixed at
  // 100 pixels, which is 1500 twips, the edges are 1500, 4500 and 7500.
  const double part = largeur / std::max(1, table->columns());
  std::vector<long> bornes;
  long borne = 0;
  for (int colonne = 0; colonne < table->columns(); ++colonne) {
    if (colonne < largeurs.size() && largeurs[colonne].type() == QTextLength::FixedLength)
      borne += Twips(largeurs[colonne].rawValue());
    else
      borne += std::lround(part);
    bornes.push_back(borne);
  }
  return bornes;
}

// The row's cell definitions, \trowd to the last \cellx.
QByteArray Ecrivain::DefinitionLigne(QTextTable* table, int ligne, const std::vector<long>& bornes) {
  // Qt gives the same cell for each grid position a merged cell covers, with the row and column of
  // its top left corner. Comparing these with the position tells a merge's start from its
  // continuation: a merged block of two by two gives \clvmgf\clmgf and \clvmgf\clmrg in its first
  // row, \clvmrg\clmgf and \clvmrg\clmrg in its second.
  QByteArray sortie = "\\trowd";
  for (int colonne = 0; colonne < table->columns(); ++colonne) {
    const QTextTableCell cellule = table->cellAt(ligne, colonne);
    if (cellule.row() == ligne && cellule.rowSpan() > 1) sortie += "\\clvmgf";
    if (cellule.row() < ligne) sortie += "\\clvmrg";
    if (cellule.column() == colonne && cellule.columnSpan() > 1) sortie += "\\clmgf";
    if (cellule.column() < colonne) sortie += "\\clmrg";
    sortie += BorduresCellule(cellule.format().toTableCellFormat());
    // \cellx closes a cell's definition, so merge words, borders and shading have to be written
    // before it.
    sortie += "\\cellx" + QByteArray::number(bornes[colonne]);
  }
  return sortie;
}

// A top-level row is defined before its cells; a nested row after them, in
// {\*\nesttableprops}, followed by the empty copy older readers show. A
// table in a cell shares that cell's width, not the page's.
void Ecrivain::Table(QTextTable* table, const QTextDocument& document, QByteArray& sortie, int niveau,
                     double largeur) {
  const QByteArray finCellule = niveau > 1 ? "\\nestcell\n" : "\\cell\n";
  const std::vector<long> bornes = BornesColonnes(table, largeur);
  for (int ligne = 0; ligne < table->rows(); ++ligne) {
    if (niveau == 1) sortie += DefinitionLigne(table, ligne, bornes) + "\n";
    for (int colonne = 0; colonne < table->columns(); ++colonne) {
      const QTextTableCell cellule = table->cellAt(ligne, colonne);
      // A position covered by a merged cell still has its \cellx in the row definition. It needs
      // an empty cell here, or the cells after it would shift one column to the left.
      if (cellule.row() != ligne || cellule.column() != colonne) {
        sortie += "\\pard\\plain\\intbl";
        if (niveau > 1) sortie += "\\itap" + QByteArray::number(niveau);
        sortie += finCellule;
        continue;
      }
      // Inside a cell \par separates paragraphs and does not end them: the last one is ended by
      // \cell or \nestcell, and a \par before that would add an empty paragraph.
      bool paragrapheOuvert = false;
      for (QTextFrame::iterator it = cellule.begin(); !it.atEnd(); ++it) {
        if (paragrapheOuvert) sortie += "\\par\n";
        if (auto* imbriquee = qobject_cast<QTextTable*>(it.currentFrame())) {
          const long gauche = colonne > 0 ? bornes[colonne - 1] : 0;
          // The nested table shares the width of its cell with all the columns spanned. With edges
          // 3000, 6000 and 9000, a cell in column 1 spanning two columns offers 9000 - 3000 = 6000
          // twips.
          Table(imbriquee, document, sortie, niveau + 1, bornes[colonne + cellule.columnSpan() - 1] - gauche);
          paragrapheOuvert = false;
        } else if (!it.currentFrame()) {
          Paragraphe(it.currentBlock(), niveau, document, sortie);
          paragrapheOuvert = true;
        }
      }
      sortie += finCellule;
    }
    if (niveau == 1) sortie += "\\row\n";
    else sortie += "{\\*\\nesttableprops" + DefinitionLigne(table, ligne, bornes) + "\\nestrow}{\\nonesttables\\par}\n";
  }
}

void Ecrivain::Paragraphe(const QTextBlock& bloc, int niveau, const QTextDocument& document,
                          QByteArray& sortie) {
  const QTextBlockFormat format = bloc.blockFormat();
  // \pard and \plain clear what the paragraph before has set, including its being in a table. This
  // is why \intbl is repeated for each paragraph and default values can be left out below.
  sortie += "\\pard\\plain";
  if (niveau > 0) sortie += "\\intbl";
  if (niveau > 1) sortie += "\\itap" + QByteArray::number(niveau);
  const Qt::Alignment alignement = format.alignment() & Qt::AlignHorizontal_Mask;
  if (alignement & Qt::AlignHCenter) sortie += "\\qc";
  else if (alignement & Qt::AlignRight) sortie += "\\qr";
  else if (alignement & Qt::AlignJustify) sortie += "\\qj";
  auto mesure = [&sortie](const char* mot, double pixels) {
    // Zero is tested after rounding: \pard has already set these measures to zero, so the word
    // would say nothing new.
    const long twips = Twips(pixels);
    if (twips != 0) sortie += QByteArray("\\") + mot + QByteArray::number(twips);
  };
  mesure("li", format.leftMargin());
  mesure("ri", format.rightMargin());
  mesure("fi", format.textIndent());
  mesure("sb", format.topMargin());
  mesure("sa", format.bottomMargin());
  for (const QTextOption::Tab& tab : format.tabPositions()) {
    if (tab.type == QTextOption::RightTab) sortie += "\\tqr";
    else if (tab.type == QTextOption::CenterTab) sortie += "\\tqc";
    else if (tab.type == QTextOption::DelimiterTab) sortie += "\\tqdec";
    // The word for the kind of stop comes before its \tx and holds for that stop alone; a left
    // stop has no such word.
    sortie += "\\tx" + QByteArray::number(Twips(tab.position));
  }
  if (QTextList* liste = bloc.textList()) {
    const QTextListFormat formatListe = liste->format();
    // Just two kinds survive: decimal numbering, and bullets for every other Qt list style.
    const bool numerote = formatListe.style() == QTextListFormat::ListDecimal;
    sortie += numerote ? "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1" : "{\\*\\pn\\pnlvlblt";
    // One list level is 360 twips, the step by which Lecteur divides: level 2 is written as 720
    // and read back as 2.
    sortie += "\\pnindent" + QByteArray::number(360 * std::max(1, formatListe.indent()));
    sortie += numerote ? "{\\pntxta.}}" : "{\\pntxtb\\'b7}}";
  }
  sortie += BorduresParagraphe(format);
  // The break stands after the paragraph's properties and before its text, where Lecteur attaches
  // it to this paragraph and not to the one before.
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) sortie += "\\page";
  sortie += "\n";

  // The id of the merge field now open, 0 for none. Neighbouring fragments with the same id stay
  // in one field even if their formats differ; a change of id closes the field and opens another.
  int champOuvert = 0;
  auto fermerChamp = [&] {
    // Two braces: one ends the \fldrslt group, the other the \field group.
    if (champOuvert) sortie += "}}";
    champOuvert = 0;
  };
  for (auto it = bloc.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat car = fragment.charFormat();
    const int champ = car.hasProperty(Tx::ProprieteChampId) ? car.intProperty(Tx::ProprieteChampId) : 0;
    if (champ != champOuvert) {
      fermerChamp();
      if (champ) {
        QString nom = car.stringProperty(Tx::ProprieteChampNom);
        // An unquoted name ends at its first space when the instruction is read, so a name such as
        // Nom client has to stand in quotes.
        if (nom.contains(QLatin1Char(' '))) nom = QLatin1Char('"') + nom + QLatin1Char('"');
        sortie += "{\\field{\\*\\fldinst MERGEFIELD " + Tables::Echapper(nom) + "}{\\fldrslt";
        champOuvert = champ;
      }
    }
    // Must come before the text is written: Qt represents a picture in the fragment's text by a
    // placeholder character, which would otherwise be output.
    if (car.isImageFormat()) {
      Image(car.toImageFormat(), document, sortie);
      continue;
    }
    // Each run is a group, so its bold, colour or size ends with it. The space closes the last
    // control word and is not part of the text.
    sortie += "{" + ProprietesCaractere(car, document) + " " + Tables::Echapper(fragment.text()) + "}";
  }
  fermerChamp();
}

// Builds a run's control words, and registers its font and colours in m_tables as it goes. A
// format that names no family falls back on the document's default font, then on Arial.
QByteArray Ecrivain::ProprietesCaractere(const QTextCharFormat& format, const QTextDocument& document) {
  QString famille;
  const QStringList familles = format.fontFamilies().toStringList();
  if (!familles.isEmpty()) famille = familles.first();
  if (famille.isEmpty()) famille = document.defaultFont().family();
  if (famille.isEmpty()) famille = QStringLiteral("Arial");
  const double points = Tx::TailleEffective(format, document.defaultFont());
  // \fs counts half points: 10.5 points become \fs21.
  QByteArray sortie = "\\f" + QByteArray::number(m_tables.Police(famille)) + "\\fs" +
                      QByteArray::number(std::lround(points * 2));
  if (format.fontWeight() >= QFont::DemiBold) sortie += "\\b";
  if (format.fontItalic()) sortie += "\\i";
  if (format.fontUnderline()) sortie += "\\ul";
  if (format.fontStrikeOut()) sortie += "\\strike";
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) sortie += "\\super";
  else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) sortie += "\\sub";
  // A brush can be set and still paint nothing; such a colour is left out instead of being written
  // as black.
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
    sortie += "\\cf" + QByteArray::number(m_tables.Couleur(format.foreground().color()));
  if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
    sortie += "\\chcbpat" + QByteArray::number(m_tables.Couleur(format.background().color()));
  return sortie;
}

// One side: the side's word, its style, width and colour. Style 0 none,
// 1 single, 2 double, 3 dotted, 4 dashed.
QByteArray Ecrivain::Bordure(const char* mot, int style, long twips, const QColor& couleur) {
  static const char* const styles[] = {"\\brdrnone", "\\brdrs", "\\brdrdb", "\\brdrdot", "\\brdrdash"};
  QByteArray sortie = QByteArray("\\") + mot + styles[std::clamp(style, 0, 4)];
  if (style != 0) {
    sortie += "\\brdrw" + QByteArray::number(twips);
    if (couleur.isValid()) sortie += "\\brdrcf" + QByteArray::number(m_tables.Couleur(couleur));
  }
  return sortie;
}

QByteArray Ecrivain::BorduresCellule(const QTextTableCellFormat& format) {
  // Reduces Qt's styles to the five codes of Bordure. The mixed dash and dot styles become dashed,
  // and what is not listed becomes a single line.
  auto style = [](QTextFrameFormat::BorderStyle s) {
    switch (s) {
      case QTextFrameFormat::BorderStyle_None: return 0;
      case QTextFrameFormat::BorderStyle_Double: return 2;
      case QTextFrameFormat::BorderStyle_Dotted: return 3;
      case QTextFrameFormat::BorderStyle_Dashed:
      case QTextFrameFormat::BorderStyle_DotDash:
      case QTextFrameFormat::BorderStyle_DotDotDash: return 4;
      default: return 1;
    }
  };
  const struct {
    int propriete;
    const char* mot;
    double largeur;
    QTextFrameFormat::BorderStyle style;
    QBrush brosse;
  } cotes[] = {
      {QTextFormat::TableCellTopBorder, "clbrdrt", format.topBorder(), format.topBorderStyle(), format.topBorderBrush()},
      {QTextFormat::TableCellLeftBorder, "clbrdrl", format.leftBorder(), format.leftBorderStyle(), format.leftBorderBrush()},
      {QTextFormat::TableCellBottomBorder, "clbrdrb", format.bottomBorder(), format.bottomBorderStyle(), format.bottomBorderBrush()},
      {QTextFormat::TableCellRightBorder, "clbrdrr", format.rightBorder(), format.rightBorderStyle(), format.rightBorderBrush()}};
  QByteArray sortie;
  for (const auto& cote : cotes) {
    // A side never set is left out, while a side set with no width is written as \brdrnone, which
    // keeps an explicitly removed border apart from an unspecified one.
    if (!format.hasProperty(cote.propriete)) continue;
    const int s = cote.largeur > 0 ? style(cote.style) : 0;
    sortie += Bordure(cote.mot, s, Twips(cote.largeur), cote.brosse.style() == Qt::NoBrush ? QColor() : cote.brosse.color());
  }
  if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
    sortie += "\\clcbpat" + QByteArray::number(m_tables.Couleur(format.background().color()));
  return sortie;
}

QByteArray Ecrivain::BorduresParagraphe(const QTextBlockFormat& format) {
  static const char* const mots[] = {"brdrt", "brdrl", "brdrb", "brdrr"};
  QByteArray sortie;
  for (int cote = 0; cote < 4; ++cote) {
    // Each side is a string property of three words, style, width in twips and colour, as
    // Lecteur::FormatParagraphe stores it: 2 30 #ff0000 is a double red line of 30 twips. A
    // missing or different value is skipped.
    const QStringList valeur = format.stringProperty(RtfTx::ProprieteBordureParagraphe + cote).split(QLatin1Char(' '));
    if (valeur.size() != 3) continue;
    sortie += Bordure(mots[cote], valeur[0].toInt(), valeur[1].toLong(), QColor(valeur[2]));
  }
  if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
    sortie += "\\cbpat" + QByteArray::number(m_tables.Couleur(format.background().color()));
  return sortie;
}

void Ecrivain::Image(const QTextImageFormat& format, const QTextDocument& document, QByteArray& sortie) {
  const QVariant ressource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
  QByteArray octets;
  // Encoded bytes are kept as they are, so a JPEG is not compressed again. Decoded pictures are
  // saved as PNG; a resource of another type or without a picture writes nothing.
  if (ressource.userType() == QMetaType::QByteArray) {
    octets = ressource.toByteArray();
  } else {
    QImage image;
    if (ressource.userType() == QMetaType::QImage) image = ressource.value<QImage>();
    else if (ressource.userType() == QMetaType::QPixmap) image = ressource.value<QPixmap>().toImage();
    if (image.isNull()) return;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
  }
  bool jpeg = octets.startsWith("\xFF\xD8");
  // Just the PNG and JPEG picture words are written below, so data in another encoding is decoded
  // and saved again as PNG.
  if (!jpeg && !octets.startsWith("\x89PNG")) {
    QImage image = QImage::fromData(octets);
    if (image.isNull()) return;
    octets.clear();
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
  }
  QBuffer lecture(&octets);
  // The natural size in pixels goes to \picw and \pich. The goal words carry the displayed size in
  // twips: a format width of 200 pixels gives \picwgoal3000, and a width not set takes the natural
  // one.
  const QSize naturelle = QImageReader(&lecture).size();
  const double largeur = format.width() > 0 ? format.width() : naturelle.width();
  const double hauteur = format.height() > 0 ? format.height() : naturelle.height();
  sortie += jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
  sortie += "\\picw" + QByteArray::number(naturelle.width()) + "\\pich" + QByteArray::number(naturelle.height()) +
            "\\picwgoal" + QByteArray::number(Twips(largeur)) + "\\pichgoal" + QByteArray::number(Twips(hauteur)) +
            "\n";
  const QByteArray hexa = octets.toHex();
  // Lines of 128 digits hold 64 bytes each; the last one takes what is left. Line breaks inside
  // picture data are not data.
  for (qsizetype k = 0; k < hexa.size(); k += 128) {
    sortie.append(hexa.constData() + k, std::min<qsizetype>(128, hexa.size() - k));
    sortie += '\n';
  }
  sortie += "}";
}

}  // namespace

// A new Ecrivain for each call, so fonts and colours of an earlier document do not enter the
// tables.
QByteArray RtfEcrivain::Ecrire(const DocumentTx& document, bool natif) { return Ecrivain(document).Ecrire(natif); }

namespace RtfTx {
QByteArray Ecrire(const DocumentTx& document, bool natif) { return RtfEcrivain::Ecrire(document, natif); }
}  // namespace RtfTx
