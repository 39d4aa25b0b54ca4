#pragma once
// The print preview window: the pages of a word-processor document as they
// will print, shown without blocking, from which the user prints.

#include <QPointer>
#include <QWidget>

#include "platform/traitementtexte/DocumentTx.h"
class QLabel;
class QPrintPreviewWidget;
class QPrinter;

class frmPrintPreview : public QWidget {
  Q_OBJECT

 public:
  explicit frmPrintPreview(QWidget* parent = nullptr);
  ~frmPrintPreview() override;

  // Keeps the document (it must outlive the window or be replaced) and its
  // title, and shows its pages from the first.
  void ShowPreview(DocumentTx& document, const QString& titre);
  QString Titre() const { return m_titre; }
  int NombrePages() const;
  const DocumentTx* DocumentMontre() const { return m_document; }

 public Q_SLOTS:
  void Imprimer();

 private:
  void Peindre(QPrinter* imprimante);

  QPointer<DocumentTx> m_document;
  QString m_titre;
  std::unique_ptr<QPrinter> m_imprimante;
  QPrintPreviewWidget* m_apercu;
  QLabel* m_titreAffiche;
};
