#pragma once
// The status bar of the word-processor surface: the caret's page among the
// document's pages, its line on that page and its column, as they will be
// printed. The pages are laid out again only after the text or the page
// set-up changed, a moment after the last change, so typing never waits on
// them.

#include <QWidget>
#include <memory>

class DocumentTx;
class EditeurTx;
class MiseEnPageTx;
class QLabel;
class QTimer;

class BarreEtatTx : public QWidget {
  Q_OBJECT

 public:
  BarreEtatTx(DocumentTx& document, EditeurTx& editeur, QWidget* parent = nullptr);
  ~BarreEtatTx() override;

  QString TextePage() const;
  QString TexteLigne() const;
  QString TexteColonne() const;

 public Q_SLOTS:
  // Now, without waiting.
  void Actualiser();
  // After the pause: what the caret, the text and the page set-up do.
  void Planifier();

 private:
  DocumentTx& m_document;
  EditeurTx& m_editeur;
  QLabel* m_page;
  QLabel* m_ligne;
  QLabel* m_colonne;
  QTimer* m_attente;
  std::unique_ptr<MiseEnPageTx> m_pages;
  // What m_pages was laid out from.
  const void* m_texte = nullptr;
  int m_revision = -1;
  double m_reglage[6] = {};
};
