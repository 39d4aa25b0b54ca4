/*
 * Exercises merge fields in a word-processor document: inserting them, finding them by name or
 * pattern, filling them with plain text or HTML, and cleaning up the lines they leave empty.
 * Documents are mostly built from text in which "[nom]" stands for a field, which shows the
 * brackets but stores the bare name as its data. A merge works on the whole document, while
 * reading text or listing fields concerns the active part, so the tests activate a part before
 * checking it. Filling a field removes it and leaves its value as ordinary text.
 */
#include "FixtureTx.h"
#include "commun/EnvironnementTest.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ChampsFusionTx.h"

#include <QTextBlock>

using namespace ModelesManager;

namespace {

class ChampsFusion : public EnvironnementTest {};

// A document "texte" whose "[nom]" markers are merge fields of that name.
void Preparer(DocumentTx& d, const QString& texte) {
  d.SetText(QString());
  int position = 0;
  // Every piece after the first starts with a field name: "a [nom] b" splits into "a " and "nom]
  // b". A marker at the very start gives an empty first piece, which is harmless.
  const QStringList morceaux = texte.split(QLatin1Char('['));
  for (int k = 0; k < morceaux.size(); ++k) {
    QString morceau = morceaux[k];
    if (k > 0) {
      const QString nom = morceau.section(QLatin1Char(']'), 0, 0);
      // The extra character skipped is the closing bracket.
      morceau = morceau.mid(nom.size() + 1);
      d.SetSelStart(position);
      InsertFieldTo(d, nom, false);
      // Writing resumes after the field's shown text, which is longer than its name by the two
      // brackets.
      position = d.FieldEnd();
    }
    d.SetSelStart(position);
    d.SetSelText(morceau);
    position += morceau.size();
  }
}

TEST_F(ChampsFusion, InsertFieldToAvecUnBlanc) {
  struct Cas {
    QString avant;
    int caret;
    bool blanc;
    QString apres;
    int caretApres;
  };
  // The blank is added after the field, never before it, even when the field touches a word. The
  // caret ends past both: in "Cher ," it goes from 5 to 5 + 5 + 1 = 11, and without the blank "ab"
  // gives 1 + 5 = 6.
  const Cas cas[] = {
      {QString(), 0, true, QStringLiteral("[nom] "), 6},
      {QStringLiteral("Cher ,"), 5, true, QStringLiteral("Cher [nom] ,"), 11},
      {QStringLiteral("Cher"), 4, true, QStringLiteral("Cher[nom] "), 10},
      {QStringLiteral("ab"), 1, false, QStringLiteral("a[nom]b"), 6},
  };
  for (const Cas& c : cas) {
    DocumentTx d;
    d.SetText(c.avant);
    d.SetSelStart(c.caret);
    InsertFieldTo(d, QStringLiteral("nom"), c.blanc);
    EXPECT_EQ(d.Text(), c.apres) << c.avant.toStdString();
    EXPECT_EQ(d.SelStart(), c.caretApres) << c.avant.toStdString();
    ASSERT_EQ(d.Champs().size(), 1u);
    // The field accessors below read the current field, so it has to be chosen by its id first.
    d.SetFieldCurrent(d.Champs().front().id);
    EXPECT_EQ(d.FieldText(), QStringLiteral("[nom]")) << "the blank stays outside the field";
    EXPECT_EQ(d.FieldData(), QStringLiteral("nom"));
    EXPECT_FALSE(d.FieldChangeable());
    EXPECT_TRUE(d.FieldDeleteable());
  }
}

TEST_F(ChampsFusion, MergeFieldRemplitToutesLesPartiesUneFois) {
  DocumentTx d;
  FixtureTx::Remplir(d);
  d.HeaderFooterActivate(Tx::Entete);
  // Here -1 puts the caret at the end of the header, as the final text of that header shows.
  d.SetSelStart(-1);
  d.SetSelText(QStringLiteral(" pour "));
  InsertFieldTo(d, QStringLiteral("nom"), false);
  // The merge starts from the main text, yet must also reach the header and the first-page footer.
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  MergeField(d, QStringLiteral("nom"), QStringLiteral("Dupont"));
  EXPECT_EQ(d.PartieActive(), Tx::PartiePrincipale) << "the main text is active again";
  EXPECT_TRUE(d.Text().startsWith(QStringLiteral("Lettre à l'attention de Dupont — ")));
  EXPECT_EQ(FindField(d, 0, QStringLiteral("nom")), -1);
  d.HeaderFooterActivate(Tx::PiedPremiere);
  EXPECT_EQ(d.Text(), QStringLiteral("Pied de première page Dupont"));
  EXPECT_TRUE(d.Champs().empty());
  // The filled text keeps the look of the field.
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  d.SetSelStart(d.Find(QStringLiteral("Dupont")));
  d.SetSelLength(6);
  EXPECT_EQ(d.FontSize(), 14);
  // A second fill changes nothing; other fields are untouched.
  const QByteArray avant = *d.SaveToMemoryBuffer(Tx::FormatRtf);
  MergeField(d, QStringLiteral("nom"), QStringLiteral("Martin"));
  // Comparing the stored bytes also catches a change of formatting that the text alone would hide.
  EXPECT_EQ(*d.SaveToMemoryBuffer(Tx::FormatRtf), avant);
  d.HeaderFooterActivate(Tx::Entete);
  EXPECT_EQ(d.Text(), QStringLiteral("Société [masociete] pour Dupont"));
}

// Filling with nothing removes the field but not its paragraph; dropping such lines is left to
// TxSupprimerLignesVides.
TEST_F(ChampsFusion, UneValeurVideLaisseLaLigne) {
  DocumentTx d;
  Preparer(d, QStringLiteral("a\n[fax]\nb"));
  MergeField(d, QStringLiteral("fax"), QString());
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  EXPECT_EQ(d.Text(), QStringLiteral("a\n\nb"));
}

TEST_F(ChampsFusion, RechercheDeChamps) {
  DocumentTx d;
  Preparer(d, QStringLiteral("[maville] et [nom]"));
  EXPECT_TRUE(DocContainsFieldSection(d, QStringLiteral("ville")));
  EXPECT_TRUE(DocContainsFieldSection(d, QStringLiteral("VILLE")));
  // The name is searched as a regular expression, without regard to case, and may match only a
  // part: "ville" is found in "maville".
  EXPECT_TRUE(DocContainsFieldSection(d, QStringLiteral("^ma")));
  EXPECT_FALSE(DocContainsFieldSection(d, QStringLiteral("prenom")));
  // A pattern the engine cannot read: false, and one line in the log.
  EXPECT_FALSE(DocContainsFieldSection(d, QStringLiteral("(")));
  const int nom = FindField(d, 0, QStringLiteral("NOM"));
  ASSERT_GT(nom, 0);
  d.SetFieldCurrent(nom);
  EXPECT_EQ(d.FieldData(), QStringLiteral("nom"));
  // The search begins after the field whose id is given, and 0 means from the start.
  EXPECT_EQ(FindField(d, nom, QStringLiteral("nom")), -1) << "after the last one";
  EXPECT_EQ(FindField(d, 0, QStringLiteral("ville")), -1) << "whole names only";
}

TEST_F(ChampsFusion, NettoyageDesLignesVides) {
  struct Cas {
    QString modele;
    QString attendu;
  };
  // A line goes when its fields leave it empty or with up to three blanks; with four blanks it
  // stays, blanks included. Any other text, such as "Fax : ", keeps the line, and several fields
  // alone on a line go together with it.
  const Cas cas[] = {
      {QStringLiteral("Nom\n[fax]\nFin"), QStringLiteral("Nom\nFin")},
      {QStringLiteral("Nom\n   [fax]\nFin"), QStringLiteral("Nom\nFin")},
      {QStringLiteral("Nom\n    [fax]\nFin"), QStringLiteral("Nom\n    \nFin")},
      {QStringLiteral("Fax : [fax]\nFin"), QStringLiteral("Fax : \nFin")},
      {QStringLiteral("[a][b]\nFin"), QStringLiteral("Fin")},
  };
  for (const Cas& c : cas) {
    DocumentTx d;
    Preparer(d, c.modele);
    TxSupprimerLignesVides(d);
    EXPECT_EQ(d.Text(), c.attendu) << c.modele.toStdString();
    EXPECT_TRUE(d.Champs().empty());
  }
  // A field whose text was changed to a word stays as that word.
  DocumentTx d;
  Preparer(d, QStringLiteral("Tel [tel]\n"));
  d.SetFieldCurrent(d.Champs().front().id);
  d.SetFieldText(QStringLiteral("0102"));
  TxSupprimerLignesVides(d);
  // The empty last line stays as well: it held no field.
  EXPECT_EQ(d.Text(), QStringLiteral("Tel 0102\n"));
  EXPECT_TRUE(d.Champs().empty());
}

TEST_F(ChampsFusion, MergeFieldWithHtmlPrendLaTailleDuChamp) {
  DocumentTx d;
  Preparer(d, QStringLiteral("Cordialement,\n[signature]\nFin"));
  // The text, placeholder included, in 12 points.
  d.FormatSelection = false;
  d.SetFontSize(12);
  DocumentTx brouillon;
  ModelBinder::MergeFieldWithHtml(d, brouillon, QStringLiteral("signature"),
                                  QStringLiteral("<font size=2>Jean <b>Dupont</b></font><br>&nbsp;</font>"));
  // The closing break, the hard blank and the unmatched end tag of the HTML leave no trace, so no
  // extra line appears before "Fin".
  EXPECT_EQ(d.Text(), QStringLiteral("Cordialement,\nJean Dupont\nFin"));
  EXPECT_TRUE(d.Champs().empty());
  EXPECT_TRUE(brouillon.txLoadImages);
  // "size=2" became "size=4" for 12 points: the scratch document shows the
  // fourth HTML size, a step above the placeholder's 12 points.
  d.SetSelStart(d.Find(QStringLiteral("Dupont")));
  d.SetSelLength(6);
  EXPECT_DOUBLE_EQ(d.FontSize(), 14.5) << "12 × 1.2, to the half point of the stored format";
  d.SetSelLength(0);
  QTextCursor gras = d.Curseur();
  // A cursor reports the format of the character before it, so it has to step over the "D" to read
  // the weight of the name.
  gras.movePosition(QTextCursor::NextCharacter);
  EXPECT_GE(gras.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(ChampsFusion, MergeFieldWithHtmlVideRetireLesChamps) {
  DocumentTx d;
  Preparer(d, QStringLiteral("a [signature] b"));
  DocumentTx brouillon;
  ModelBinder::MergeFieldWithHtml(d, brouillon, QStringLiteral("signature"), QString());
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  // Both blanks around the field remain, since only the field itself is taken out.
  EXPECT_EQ(d.Text(), QStringLiteral("a  b"));
}

}  // namespace

namespace {

TEST_F(ChampsFusion, UneValeurSurPlusieursLignesRemplitLeChampUneFois) {
  DocumentTx d;
  Preparer(d, QStringLiteral("Adresse : [soc] fin"));
  MergeField(d, QStringLiteral("soc"), QStringLiteral("ACME\r\n12 rue de l'Église\r\n75001 Paris"));
  d.HeaderFooterActivate(Tx::PartiePrincipale);
  EXPECT_EQ(FindField(d, 0, QStringLiteral("soc")), -1);
  EXPECT_TRUE(d.Text().contains(QStringLiteral("ACME"))) << d.Text().toStdString();
  // What followed the field continues on the last line of the value.
  EXPECT_TRUE(d.Text().contains(QStringLiteral("75001 Paris fin"))) << d.Text().toStdString();
}

}  // namespace
