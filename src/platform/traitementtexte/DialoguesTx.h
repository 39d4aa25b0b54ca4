#pragma once
// The word processor's own dialogs: find and replace, and the page set-up
// with its tabs (margins and paper, headers and footers, columns, page
// borders). Their logic works on a DocumentTx and is tested without them.

#include <QDialog>
#include <functional>

class DocumentTx;
class EditeurTx;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QTabWidget;

namespace RechercheTx {

// Selects the next occurrence after the selection, from the start again
// when none follows; false when the text holds none.
bool Suivant(DocumentTx& document, const QString& texte, Qt::CaseSensitivity casse);
// Replaces every occurrence that a user edit may replace (none that cuts a
// merge field); answers how many.
int ToutRemplacer(DocumentTx& document, const QString& cherche, const QString& remplace,
                  Qt::CaseSensitivity casse, const std::function<bool(int, int)>& permis);

}  // namespace RechercheTx

class DialogueRechercheTx : public QDialog {
  Q_OBJECT

 public:
  explicit DialogueRechercheTx(EditeurTx& editeur);
  QLineEdit* Cherche() const { return m_cherche; }
  QLineEdit* Remplace() const { return m_remplace; }
  QCheckBox* Casse() const { return m_casse; }

 public Q_SLOTS:
  bool Suivant();
  void Remplacer();
  int ToutRemplacer();

 private:
  Qt::CaseSensitivity Sensibilite() const;
  EditeurTx& m_editeur;
  QLineEdit* m_cherche;
  QLineEdit* m_remplace;
  QCheckBox* m_casse;
};

class DialogueMiseEnPageTx : public QDialog {
  Q_OBJECT

 public:
  DialogueMiseEnPageTx(DocumentTx& document, int onglet, QWidget* parent = nullptr);
  QTabWidget* Onglets() const { return m_onglets; }
  // Sizes in millimetres, in the order width, height, left, right, top,
  // bottom; the part boxes in the order header, footer, first page, even
  // pages.
  QDoubleSpinBox* Mesure(int k) const { return m_mesures[k]; }
  QCheckBox* Partie(int k) const { return m_parties[k]; }

 public Q_SLOTS:
  // Writes the dialog's values into the document.
  void Appliquer();

 private:
  DocumentTx& m_document;
  QTabWidget* m_onglets;
  QDoubleSpinBox* m_mesures[6];
  QCheckBox* m_parties[4];
};
