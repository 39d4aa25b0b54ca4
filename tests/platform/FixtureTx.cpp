/*
 * Builds sample documents in a DocumentTx and writes any such document out as lines of text, so
 * that two documents can be compared as strings. One builder makes a short document rich in
 * features, the other a long regular one with a chosen number of fields. Text is inserted through
 * a QTextCursor but fields through the document's own cursor, so the position has to be handed
 * over at each switch, in both directions. Headers and footers must be activated before fields go
 * into them, and the builders end with the main part active. The text dumps walk frames, tables
 * and blocks in document order.
 */
#include "FixtureTx.h"

#include "platform/traitementtexte/DocumentTx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QImage>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <cmath>

namespace FixtureTx {

// Makes a PNG in memory: a plain colour crossed by a slanting line, so that a flipped or shifted
// image can be told from the right one. The same arguments give the same pixels. The height must
// be at least 1, as it is used as a divisor.
QByteArray Png(int largeur, int hauteur, const QColor& couleur) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.fill(couleur);
  // The remainder keeps the line inside the image by starting again at the top: in a 40 by 20
  // image, x = 25 is drawn on row 5.
  for (int x = 0; x < largeur; ++x) image.setPixel(x, x % hauteur, qRgb(x % 256, 200, 40));
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  return octets;
}

namespace {

// Inserts a field showing its name in brackets, at the document's cursor and in its active part.
// The caller must set that cursor before and read it back after, otherwise its own cursor goes on
// from a stale place.
void Champ(DocumentTx& document, const QString& nom) {
  document.FieldInsert(QLatin1Char('[') + nom + QLatin1Char(']'));
  document.SetFieldData(nom);
  document.SetFieldChangeable(false);
  document.SetFieldDeleteable(true);
  QTextCursor curseur = document.Curseur();
  // The character format at the cursor still carries the field's marks. Without this, text typed
  // next would count as part of the field.
  curseur.setCharFormat(Tx::SansChamp(curseur.charFormat()));
  document.DefinirCurseur(curseur);
}

// Sets each property even when it is off, so that the text does not take over bold, italics or
// size from what stands before it.
QTextCharFormat Format(bool gras, bool italique, bool souligne, double taille = 11) {
  QTextCharFormat format;
  format.setFontFamilies({QStringLiteral("Liberation Sans")});
  format.setFontPointSize(taille);
  format.setFontWeight(gras ? QFont::Bold : QFont::Normal);
  format.setFontItalic(italique);
  format.setFontUnderline(souligne);
  return format;
}

}  // namespace

// Fills the document, after emptying it, with a sample of each feature that the dump reports:
// fields, colours, tabs, a list, a merged table, an image, a page break, a header and a first-page
// footer.
void Remplir(DocumentTx& document) {
  document.ResetContents();
  // A4 in twips, 1440 to the inch: 11906 / 1440 × 25.4 is 210 mm, and a margin of 850.5 is 15 mm.
  document.PageWidth = 11906;
  document.PageHeight = 16837;
  document.PageMarginL = document.PageMarginR = document.PageMarginT = document.PageMarginB = 850.5;

  QTextCursor c(document.Document());
  QTextBlockFormat centre;
  centre.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centre);
  c.insertText(QStringLiteral("Lettre à l'attention de "), Format(true, false, false, 14));
  // Hands the position over so that the field lands right after the text; the cursor is taken back
  // below for the rest of the line.
  document.DefinirCurseur(c);
  Champ(document, QStringLiteral("nom"));
  c = document.Curseur();
  c.insertText(QStringLiteral(" — « été » "), Format(false, true, false));
  c.insertText(QStringLiteral("souligné"), Format(false, false, true));
  QTextCharFormat rouge = Format(false, false, false);
  rouge.setForeground(QColor(200, 0, 0));
  rouge.setBackground(QColor(255, 255, 0));
  // Braces and the backslash have a meaning of their own in RTF, so this text shows whether they
  // are escaped.
  c.insertText(QStringLiteral(" rouge sur jaune {accolades} \\ barre"), rouge);

  QTextBlockFormat retrait;
  retrait.setLeftMargin(40);
  retrait.setTextIndent(20);
  retrait.setBottomMargin(6);
  // The text below uses both stops: one tab before the field, for the left stop at 100, and one
  // after it, for the right stop at 300.
  retrait.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab)});
  c.insertBlock(retrait, Format(false, false, false));
  c.insertText(QStringLiteral("Adresse\t"), Format(false, false, false));
  document.DefinirCurseur(c);
  Champ(document, QStringLiteral("adresse1"));
  c = document.Curseur();
  c.insertText(QStringLiteral("\tfin"), Format(false, false, false));

  // A list of two items.
  c.insertBlock(QTextBlockFormat(), Format(false, false, false));
  QTextListFormat puces;
  puces.setStyle(QTextListFormat::ListDisc);
  puces.setIndent(1);
  // Makes the current, still empty, block the first item. The plain insertBlock() further down
  // copies the block's format and so its place in the list, which makes the second item.
  c.createList(puces);
  c.insertText(QStringLiteral("premier point"), Format(false, false, false));
  c.insertBlock();
  c.insertText(QStringLiteral("second point"), Format(false, false, false));
  c.insertBlock(QTextBlockFormat(), Format(false, false, false));
  // The new block must stand outside the list. textList() is null if the fresh format was enough,
  // hence the test; the format is then reset so that no indent of the list remains.
  if (c.block().textList()) c.block().textList()->remove(c.block());
  c.setBlockFormat(QTextBlockFormat());
  c.insertText(QStringLiteral("Avant le tableau"), Format(false, false, false));

  // A 3×3 table whose first row's first two cells are merged.
  QTextTableFormat formatTable;
  formatTable.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 120),
                                         QTextLength(QTextLength::FixedLength, 100),
                                         QTextLength(QTextLength::FixedLength, 80)});
  c.insertBlock(QTextBlockFormat(), Format(false, false, false));
  QTextTable* table = c.insertTable(3, 3, formatTable);
  for (int ligne = 0; ligne < 3; ++ligne) {
    for (int colonne = 0; colonne < 3; ++colonne) {
      // This cell is about to be merged into the one on its left. It stays empty, as its text
      // would otherwise be joined to that of the merged cell.
      if (ligne == 0 && colonne == 1) continue;
      QTextCursor cellule = table->cellAt(ligne, colonne).firstCursorPosition();
      cellule.insertText(QStringLiteral("L%1C%2 é").arg(ligne + 1).arg(colonne + 1), Format(colonne == 2, false, false));
    }
  }
  // From row 0, column 0, one row high and two columns wide. The merge comes after the filling, so
  // the loop can address a regular 3 by 3 grid.
  table->mergeCells(0, 0, 1, 2);
  // insertTable leaves the cursor inside the table. One past its last position is the paragraph
  // that follows it.
  c.setPosition(table->lastPosition() + 1);
  c.insertText(QStringLiteral("Après le tableau "), Format(false, false, false));
  DocumentTx::InsererImage(c, Png(40, 20), 40, 20);

  QTextBlockFormat saut;
  saut.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  c.insertBlock(saut, Format(false, false, false));
  c.insertText(QStringLiteral("Page deux, chère Mme O'Brien"), Format(false, false, false));

  // Header and first-page footer.
  document.HeaderFooter(Tx::Entete, true);
  document.HeaderFooter(Tx::PiedPremiere, true);
  // DefinirCurseur and the field calls work on the active part, so each part is activated before
  // its cursor is handed over.
  document.HeaderFooterActivate(Tx::Entete);
  QTextCursor entete(document.Document(Tx::Entete));
  entete.insertText(QStringLiteral("Société "), Format(true, false, false, 9));
  document.DefinirCurseur(entete);
  Champ(document, QStringLiteral("masociete"));
  document.HeaderFooterActivate(Tx::PiedPremiere);
  QTextCursor pied(document.Document(Tx::PiedPremiere));
  pied.insertText(QStringLiteral("Pied de première page "), Format(false, true, false, 8));
  document.DefinirCurseur(pied);
  Champ(document, QStringLiteral("nom"));
  // Leaves the main part active, so that a caller's next insertion does not go to the footer.
  document.HeaderFooterActivate(Tx::PartiePrincipale);
}

namespace {

// Describes a character format in one line. Images are treated first: they are given by rounded
// size and an MD5 of their bytes, so a picture encoded anew shows as a difference even if it looks
// the same.
QString Caracteres(const QTextCharFormat& f, const QTextDocument& document) {
  if (f.isImageFormat()) {
    const QTextImageFormat image = f.toImageFormat();
    const QByteArray octets =
        document.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray();
    return QStringLiteral("image %1x%2 %3")
        .arg(std::lround(image.width()))
        .arg(std::lround(image.height()))
        .arg(QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Md5).toHex()));
  }
  // Only the first family is written; value(0) gives an empty text when there is none. The size is
  // the effective one, so a fragment without its own size can be compared too.
  QString familles = f.fontFamilies().toStringList().value(0);
  QString s = QStringLiteral("%1 %2").arg(familles).arg(Tx::TailleEffective(f, document.defaultFont()));
  if (f.fontWeight() >= QFont::DemiBold) s += QStringLiteral(" b");
  if (f.fontItalic()) s += QStringLiteral(" i");
  if (f.fontUnderline()) s += QStringLiteral(" u");
  if (f.fontStrikeOut()) s += QStringLiteral(" s");
  // The colour is written only if it was set and really paints, so unset and empty brushes give
  // the same line. QColor(200, 0, 0) comes out as "fg=#c80000".
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    s += QStringLiteral(" fg=") + f.foreground().color().name();
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
    s += QStringLiteral(" bg=") + f.background().color().name();
  if (f.hasProperty(Tx::ProprieteChampId))
    s += QStringLiteral(" champ=%1:%2").arg(f.intProperty(Tx::ProprieteChampId)).arg(f.stringProperty(Tx::ProprieteChampNom));
  return s;
}

// Writes one line for the paragraph, then one for each fragment. Lengths go from pixels to twips,
// 15 to one, and are rounded, so tiny differences from a conversion vanish: the left margin of 40
// reads g=600 and the bottom margin of 6 reads b=90. An empty paragraph gives its own line alone.
void Bloc(const QTextBlock& bloc, const QTextDocument& document, QStringList& lignes, const QString& retrait) {
  const QTextBlockFormat f = bloc.blockFormat();
  QString s = retrait + QStringLiteral("paragraphe al=%1 g=%2 d=%3 r=%4 h=%5 b=%6")
                            .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                            .arg(std::lround(f.leftMargin() * 15))
                            .arg(std::lround(f.rightMargin() * 15))
                            .arg(std::lround(f.textIndent() * 15))
                            .arg(std::lround(f.topMargin() * 15))
                            .arg(std::lround(f.bottomMargin() * 15));
  for (const auto& tab : f.tabPositions()) s += QStringLiteral(" tab=%1/%2").arg(std::lround(tab.position * 15)).arg(int(tab.type));
  if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) s += QStringLiteral(" saut");
  if (bloc.textList()) s += QStringLiteral(" liste=%1/%2").arg(int(bloc.textList()->format().style())).arg(bloc.textList()->format().indent());
  lignes << s;
  for (auto it = bloc.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    lignes << retrait + QStringLiteral("  « ") + fragment.text() + QStringLiteral(" » ") +
                  Caracteres(fragment.charFormat(), document);
  }
}

void Table(QTextTable* table, const QTextDocument& document, QStringList& lignes, const QString& retrait) {
  lignes << retrait + QStringLiteral("table %1x%2").arg(table->rows()).arg(table->columns());
  for (int l = 0; l < table->rows(); ++l) {
    for (int col = 0; col < table->columns(); ++col) {
      const QTextTableCell cellule = table->cellAt(l, col);
      // cellAt returns the merged cell for each position it covers, so only its top-left position
      // is kept. In the sample table, (0,1) gives back the cell of (0,0), which is written once as
      // "0,0 1x2".
      if (cellule.row() != l || cellule.column() != col) continue;
      lignes << retrait + QStringLiteral(" cellule %1,%2 %3x%4").arg(l).arg(col).arg(cellule.rowSpan()).arg(cellule.columnSpan());
      for (auto c = cellule.begin(); !c.atEnd(); ++c) {
        // A table inside the cell is written by recursion, further to the right. A null frame
        // means that the iterator is on a block; other kinds of frame are passed over.
        if (auto* imbriquee = qobject_cast<QTextTable*>(c.currentFrame()))
          Table(imbriquee, document, lignes, retrait + QStringLiteral("   "));
        else if (!c.currentFrame())
          Bloc(c.currentBlock(), document, lignes, retrait + QStringLiteral("   "));
      }
    }
  }
}

// Walks a frame in document order. Tables are tested first because a QTextTable is itself a frame;
// other frames are entered with one more space of indent.
void Cadre(QTextFrame* cadre, const QTextDocument& document, QStringList& lignes, const QString& retrait) {
  for (auto it = cadre->begin(); !it.atEnd(); ++it) {
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
      Table(table, document, lignes, retrait);
    } else if (it.currentFrame()) {
      Cadre(it.currentFrame(), document, lignes, retrait + QStringLiteral(" "));
    } else {
      Bloc(it.currentBlock(), document, lignes, retrait);
    }
  }
}

}  // namespace

QString Structure(const DocumentTx& document) {
  QStringList lignes;
  lignes << QStringLiteral("page %1 %2 %3 %4 %5 %6")
                .arg(std::lround(document.PageWidth))
                .arg(std::lround(document.PageHeight))
                .arg(std::lround(document.PageMarginL))
                .arg(std::lround(document.PageMarginR))
                .arg(std::lround(document.PageMarginT))
                .arg(std::lround(document.PageMarginB));
  for (const int partie : document.Parties()) {
    lignes << QStringLiteral("partie %1").arg(partie);
    Cadre(document.Document(partie)->rootFrame(), *document.Document(partie), lignes, QStringLiteral(" "));
  }
  return lignes.join(QLatin1Char('\n'));
}

namespace {

// A shorter view of a table: spans and text without any formatting, for when only the layout
// matters.
void Forme(QTextTable* table, QStringList& lignes, const QString& retrait) {
  lignes << retrait + QStringLiteral("table %1x%2").arg(table->rows()).arg(table->columns());
  for (int l = 0; l < table->rows(); ++l) {
    for (int col = 0; col < table->columns(); ++col) {
      const QTextTableCell cellule = table->cellAt(l, col);
      if (cellule.row() != l || cellule.column() != col) continue;
      QStringList textes;
      std::vector<QTextTable*> tenues;
      for (auto c = cellule.begin(); !c.atEnd(); ++c) {
        // Nested tables are set aside so that the line of the cell that holds them comes first.
        // Empty paragraphs are dropped, so they leave no stray separators between the joined
        // texts.
        if (auto* tenue = qobject_cast<QTextTable*>(c.currentFrame())) tenues.push_back(tenue);
        else if (!c.currentFrame() && !c.currentBlock().text().isEmpty()) textes << c.currentBlock().text();
      }
      lignes << retrait + QStringLiteral(" %1,%2 %3x%4: %5")
                              .arg(l)
                              .arg(col)
                              .arg(cellule.rowSpan())
                              .arg(cellule.columnSpan())
                              .arg(textes.join(QStringLiteral(" | ")));
      for (QTextTable* tenue : tenues) Forme(tenue, lignes, retrait + QStringLiteral("    "));
    }
  }
}

}  // namespace

// Looks only at tables directly under the main part's root frame; those nested in cells come
// through Forme. Without a table the result is empty.
QString Formes(const DocumentTx& document) {
  QStringList lignes;
  for (QTextFrame* enfant : document.Document()->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(enfant)) Forme(table, lignes, QString());
  return lignes.join(QLatin1Char('\n'));
}

// Builds a document of numbered paragraphs with at most one field in each, so asking for more
// fields than paragraphs gives one per paragraph. noms must be at least 1 when there are fields,
// as it is a divisor.
void Modele(DocumentTx& document, int champs, int noms, int paragraphes) {
  document.ResetContents();
  QTextCursor c(document.Document());
  int pose = 0;
  for (int p = 0; p < paragraphes; ++p) {
    if (p) c.insertBlock();
    c.insertText(QStringLiteral("Paragraphe %1 : du texte ordinaire, assez long pour faire une ligne entière. ").arg(p));
    // Spreads the fields from the start: 3 fields over 10 paragraphs give a step of 3 and fall in
    // paragraphs 0, 3 and 6. With 5 fields over 2 paragraphs the division gives 0, which the outer
    // max raises to 1 so that the remainder can be taken. The last test also accepts a paragraph
    // once those left are no more than the fields still to place.
    if (pose < champs && (p % std::max(1, paragraphes / std::max(1, champs)) == 0 || paragraphes - p <= champs - pose)) {
      document.DefinirCurseur(c);
      // Names come round again: with 2 names, the fields are nom0, nom1, nom0 and so on.
      const QString nom = QStringLiteral("nom%1").arg(pose % noms);
      document.FieldInsert(QLatin1Char('[') + nom + QLatin1Char(']'));
      document.SetFieldData(nom);
      c = document.Curseur();
      // Takes the field's marks off, so that " suite." and the paragraphs after it are ordinary
      // text.
      c.setCharFormat(Tx::SansChamp(c.charFormat()));
      c.insertText(QStringLiteral(" suite."));
      ++pose;
    }
  }
  // The header and the footer each get one nom0 field, on top of those counted by champs.
  for (const int partie : {int(Tx::Entete), int(Tx::PiedDePage)}) {
    document.HeaderFooter(partie, true);
    document.HeaderFooterActivate(partie);
    QTextCursor e(document.Document(partie));
    e.insertText(QStringLiteral("Partie "));
    document.DefinirCurseur(e);
    document.FieldInsert(QStringLiteral("[nom0]"));
    document.SetFieldData(QStringLiteral("nom0"));
  }
  document.HeaderFooterActivate(Tx::PartiePrincipale);
}

// Redirects the user's documents folder for this process: on Unix, QStandardPaths reads
// user-dirs.dirs under XDG_CONFIG_HOME. The folder should be an absolute path, as that format
// expects. The setting stays for the rest of the process and also moves the other settings looked
// up there.
void DefinirDossierDocuments(const QString& racine, const QString& dossier) {
  const QString config = racine + QStringLiteral("/config");
  QDir().mkpath(config);
  QFile dossiers(config + QStringLiteral("/user-dirs.dirs"));
  if (dossiers.open(QIODevice::WriteOnly)) dossiers.write("XDG_DOCUMENTS_DIR=\"" + dossier.toUtf8() + "\"\n");
  // Closing flushes the line to disk before the variable makes the file count.
  dossiers.close();
  qputenv("XDG_CONFIG_HOME", config.toUtf8());
}

}  // namespace FixtureTx
