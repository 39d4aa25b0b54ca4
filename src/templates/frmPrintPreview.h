#pragma once
// The print preview: the pages of a word-processor document as the current
// printer will print them, one at a time, the printer's name, paper and
// orientation, its options, and the print run, after which the company's
// journal gets a history entry. Shown without blocking; one instance,
// reached through the registry (NomsModeles::frmPrintPreview).
//
// The preview keeps a guarded pointer to the caller's document, lays it out
// once per opening and paints each page from that layout. When the document
// goes away (its screen unloaded) the preview closes. Closing gives the
// document back its PrintZoom. The rules live in ApercuImpression.

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "platform/traitementtexte/DocumentTx.h"

class MiseEnPageTx;
class QFrame;
class QLabel;
class QPushButton;

class frmPrintPreview : public QWidget {
  Q_OBJECT
  // The company of the document, when its screen knows it; "" otherwise
  // (the company screen's is journaled). ShowPreview empties it.
  Q_PROPERTY(QVariant NumSoc READ NumSoc WRITE DefinirNumSoc)

 public:
  explicit frmPrintPreview(QWidget* parent = nullptr);
  ~frmPrintPreview() override;

  void ShowPreview(DocumentTx& document, const QString& titre);

  QString Titre() const { return m_titre; }
  int NombrePages() const;
  int PageCourante() const { return m_page; }
  const DocumentTx* DocumentMontre() const { return m_document; }
  // How many times a document was laid out since the window was made.
  int MisesEnPage() const { return m_misesEnPage; }
  QVariant NumSoc() const { return m_numSoc; }
  void DefinirNumSoc(const QVariant& numSoc) { m_numSoc = numSoc.isValid() ? numSoc : QVariant(QString()); }
  QWidget* PagePicture() const { return m_picPage1; }
  // Paints the current page into a picture of the page picture's size.
  void PeindrePage(QPainter& peintre);

 public Q_SLOTS:
  void ShowPreview(QObject* document, const QString& titre);
  void btnNext_Click();
  void btnPrevious_Click();
  void cmdPrintOpt_Click();
  void btnPrint_Click();
  void AfficherImprimante();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

 private:
  void Construire();
  void AllerPage();
  void PlacerPage();
  void RafraichirPage();
  void MajNavigation();
  void JournaliserImpression();
  void DocumentDetruit();

  QPointer<DocumentTx> m_document;
  QMetaObject::Connection m_surveillance;
  std::unique_ptr<MiseEnPageTx> m_pages;
  QString m_titre;
  QVariant m_numSoc = QVariant(QString());
  int m_page = 1;
  int m_zoomSauve = 100;
  int m_pageLargeur = 0;
  int m_pageHauteur = 0;
  int m_misesEnPage = 0;

  QFrame* m_frame2 = nullptr;
  QFrame* m_picMain = nullptr;
  QWidget* m_picPage1 = nullptr;
  QFrame* m_frame1 = nullptr;
  QPushButton* m_btnClose = nullptr;
  QPushButton* m_btnNext = nullptr;
  QPushButton* m_btnPrevious = nullptr;
  QLabel* m_lblPage = nullptr;
  QLabel* m_lblPrinter = nullptr;
  QLabel* m_lblFormatPapier = nullptr;
  QLabel* m_lblOrient = nullptr;
};
