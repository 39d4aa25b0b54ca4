#include "templates/ChampsFusionTx.h"

#include "core/Logs.h"
#include "platform/traitementtexte/DocumentTx.h"

#include <QHash>
#include <QRegularExpression>

namespace ModelesManager {

namespace {
// The regular-expression engine's number for a pattern it cannot read.
constexpr int kErreurMotif = 5017;
constexpr int kToursNettoyage = 1000;
}  // namespace

void InsertFieldTo(DocumentTx& controle, const QString& nom, bool ajouterBlanc) {
  if (!controle.FieldInsert(QLatin1Char('[') + nom + QLatin1Char(']'))) return;
  const int champ = controle.FieldCurrent();
  controle.SetFieldCurrent(champ);
  controle.SetFieldData(nom);
  controle.SetFieldDeleteable(true);
  controle.SetFieldChangeable(false);
  if (!ajouterBlanc) return;
  const int fin = controle.FieldEnd();
  controle.SetSelStart(fin);
  controle.SetFieldCurrent(-1);
  controle.SetSelLength(1);
  const QString suivant = controle.SelText();
  controle.SetSelText(suivant.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + suivant);
  controle.SetSelStart(fin + 1);
  controle.SetSelLength(0);
  controle.SetFocus();
}

bool DocContainsFieldSection(DocumentTx& controle, const QString& motif) {
  // Merges ask the same few patterns over and over.
  static QHash<QString, QRegularExpression> expressions;
  auto it = expressions.find(motif);
  if (it == expressions.end()) {
    if (expressions.size() > 256) expressions.clear();
    it = expressions.insert(motif, QRegularExpression(motif, QRegularExpression::CaseInsensitiveOption));
  }
  const QRegularExpression& expression = *it;
  if (!expression.isValid()) {
    Logs::LogErreur(QStringLiteral("ModelesManager.DocContainsFieldSection"), kErreurMotif,
                    expression.errorString());
    return false;
  }
  for (int champ = controle.FieldNext(0, 0); champ != 0; champ = controle.FieldNext(champ, 0)) {
    controle.SetFieldCurrent(champ);
    if (expression.match(controle.FieldData()).hasMatch()) return true;
  }
  return false;
}

int FindField(DocumentTx& controle, int debut, const QString& nom) {
  const QString cherche = nom.toUpper();
  for (int champ = controle.FieldNext(debut, 0); champ != 0; champ = controle.FieldNext(champ, 0)) {
    controle.SetFieldCurrent(champ);
    if (controle.FieldData().toUpper() == cherche) return champ;
  }
  return -1;
}

void TxRemplirChamps(DocumentTx& controle, const QString& nom, const QString& valeur) {
  // A value of several lines stays in the field's paragraph: its line ends
  // become line breaks, so the field is not split in two pieces, the second
  // of which would be found again and again.
  QString texte = valeur;
  texte.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
  texte.replace(QLatin1Char('\r'), QChar::LineSeparator).replace(QLatin1Char('\n'), QChar::LineSeparator);
  int precedent = 0;
  for (;;) {
    const int champ = FindField(controle, 0, nom);
    // A field that cannot be removed would be found again.
    if (champ <= 0 || champ == precedent) return;
    precedent = champ;
    controle.SetFieldCurrent(champ);
    bool retire;
    if (texte.isEmpty()) {
      // An empty value leaves nothing of the field.
      retire = controle.FieldDelete(true);
    } else {
      controle.SetFieldText(texte);
      retire = controle.FieldDelete(false);
    }
    if (!retire) return;
  }
}

void MergeField(DocumentTx& controle, const QString& nom, const QString& valeur) {
  const int active = controle.PartieActive();
  for (const int partie : Tx::ToutesLesParties) {
    // A part the document lacks cannot be activated: go on with the next.
    if (!controle.HeaderFooterActivate(partie)) continue;
    TxRemplirChamps(controle, nom, valeur);
  }
  // The part active before stays active, so that the test and the
  // clean-up that follow a merge see the main text, not the last footer.
  controle.HeaderFooterActivate(active);
}

void TxSupprimerLignesVides(DocumentTx& controle) {
  static const QRegularExpression kLigneVide(QStringLiteral("^ {0,3}\\n"),
                                             QRegularExpression::CaseInsensitiveOption);
  controle.SetSelStart(-1);
  bool continuer = true;
  int tours = 0;
  for (int champ = controle.FieldNext(0, 0); tours < kToursNettoyage && continuer && champ != 0;
       champ = controle.FieldNext(0, 0), ++tours) {
    controle.SetFieldCurrent(champ);
    const int debut = controle.FieldStart();
    const QString texte = controle.FieldText();
    if (texte.startsWith(QLatin1Char('[')) && texte.endsWith(QLatin1Char(']'))) {
      controle.SetSelStart(0);
      controle.SetSelLength(0);
      continuer = controle.FieldDelete(true);
      // The line that held the field (FieldStart is 1-based).
      const int ligne = controle.GetLineFromChar(debut - 1);
      const int premier = controle.GetCharFromLine(ligne);
      const int suivant = controle.GetCharFromLine(ligne + 1);
      controle.SetSelStart(premier);
      controle.SetSelLength(suivant - premier);
      const QString selection = controle.SelText();
      const QRegularExpressionMatch vide = kLigneVide.match(selection);
      if (vide.hasMatch()) {
        // Only the blanks and the break go, the rest keeps its look.
        controle.SetSelStart(premier + static_cast<int>(vide.capturedStart()));
        controle.SetSelLength(static_cast<int>(vide.capturedLength()));
        controle.SetSelText(QString());
      }
    } else {
      continuer = controle.FieldDelete(false);
    }
  }
}

}  // namespace ModelesManager

namespace ModelBinder {

namespace {

// HTML font-size step for a point size.
QString CodeTaille(double points) {
  if (points >= 1 && points <= 7) return QStringLiteral("1");
  if (points > 7 && points <= 8) return QStringLiteral("2");
  if (points > 8 && points <= 11) return QStringLiteral("3");
  if (points > 11 && points <= 14) return QStringLiteral("4");
  if (points > 14 && points <= 18) return QStringLiteral("5");
  if (points > 18) return QStringLiteral("6");
  return QStringLiteral("3");
}

constexpr int kChampsAuPlus = 1000;

}  // namespace

void MergeFieldWithHtml(DocumentTx& controle, DocumentTx& brouillon, const QString& nom, const QString& html) {
  if (html.isEmpty()) {
    ModelesManager::MergeField(controle, nom, QString());
    return;
  }
  brouillon.txLoadImages = true;
  QString texteHtml = html;
  const int numero = 0;
  for (int tour = 0; tour < kChampsAuPlus; ++tour) {
    controle.SetSelStart(0);
    const int champ = ModelesManager::FindField(controle, numero, nom);
    if (champ == -1) return;
    controle.SetFieldCurrent(champ);
    const int debut = controle.FieldStart();
    const int longueur = controle.FieldEnd() - debut;
    controle.SetSelStart(debut);
    controle.SetSelLength(longueur - 1);
    const double taille = controle.SelText().toUpper().contains(nom.toUpper()) ? controle.FontSize() : 11;
    controle.SetSelText(QStringLiteral("Field ") + nom);
    controle.FormatSelection = true;

    // The size of the text around the field: up to the first character
    // other than a blank after it.
    const int fin = controle.FieldEnd();
    const int longueurTexte = static_cast<int>(controle.Text().size());
    int k = 0;
    do {
      ++k;
      controle.SetSelStart(fin);
      controle.SetSelLength(k);
    } while (controle.SelText().trimmed().isEmpty() && fin + k < longueurTexte);
    controle.SetSelStart(debut);
    controle.SetSelLength((controle.FieldEnd() - debut) + k);
    const QString code = CodeTaille(controle.FontSize());

    brouillon.SetText(QString());
    texteHtml.replace(QLatin1String("size=2"), QStringLiteral("size=") + code);
    texteHtml.replace(QLatin1String("width=110%"), QLatin1String("width=100%"));
    texteHtml.replace(QLatin1String("<br>&nbsp;</font>"), QLatin1String("</font>"));
    brouillon.LoadFromMemory(texteHtml.toUtf8(), Tx::FormatHtml, false);
    brouillon.FormatSelection = false;
    brouillon.SetFontSize(taille);
    const auto rtf = brouillon.SaveToMemoryBuffer(Tx::FormatRtf, false);
    if (!rtf) {
      Logs::LogErreur(QStringLiteral("ModelesManager.MergeFieldWithHtml"), 0, brouillon.DerniereErreur());
      return;
    }
    controle.SetFieldCurrent(champ);
    if (controle.FieldDelete(true) && !controle.LoadFromMemory(*rtf, Tx::FormatRtf, true)) {
      Logs::LogErreur(QStringLiteral("ModelesManager.MergeFieldWithHtml"), 0, controle.DerniereErreur());
      return;
    }
  }
}

}  // namespace ModelBinder
