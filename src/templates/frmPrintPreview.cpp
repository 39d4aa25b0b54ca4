#include "templates/frmPrintPreview.h"

#include "platform/Twips.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/ImpressionTx.h"
#include "templates/MiseEnPageTx.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

frmPrintPreview::frmPrintPreview(QWidget* parent)
    : QWidget(parent),
      m_imprimante(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_apercu(new QPrintPreviewWidget(m_imprimante.get(), this)),
      m_titreAffiche(new QLabel(this)) {
  setObjectName(QStringLiteral("frmPrintPreview"));
  setWindowTitle(QStringLiteral("Aperçu avant impression"));
  m_apercu->setObjectName(QStringLiteral("Apercu"));
  auto* imprimer = new QPushButton(QStringLiteral("Imprimer"), this);
  imprimer->setObjectName(QStringLiteral("Imprimer"));
  auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
  auto* barre = new QHBoxLayout;
  barre->addWidget(m_titreAffiche, 1);
  barre->addWidget(imprimer);
  barre->addWidget(fermer);
  auto* disposition = new QVBoxLayout(this);
  disposition->addLayout(barre);
  disposition->addWidget(m_apercu, 1);
  connect(imprimer, &QPushButton::clicked, this, &frmPrintPreview::Imprimer);
  connect(fermer, &QPushButton::clicked, this, &QWidget::close);
  connect(m_apercu, &QPrintPreviewWidget::paintRequested, this, &frmPrintPreview::Peindre);
  resize(Twips::VersPixels(11000), Twips::VersPixels(13000));
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::ShowPreview(DocumentTx& document, const QString& titre) {
  m_document = &document;
  m_titre = titre;
  m_titreAffiche->setText(titre);
  show();
  raise();
  m_apercu->updatePreview();
  m_apercu->setCurrentPage(1);
}

int frmPrintPreview::NombrePages() const { return m_document ? TxMod::CurrentPages(*m_document) : 0; }

void frmPrintPreview::Peindre(QPrinter* imprimante) {
  if (m_document) ImpressionTx::PrintDoc(*m_document, *imprimante, m_titre, 1, NombrePages(), 1);
}

void frmPrintPreview::Imprimer() {
  if (!m_document) return;
  QPrintDialog dialogue(m_imprimante.get(), this);
  if (dialogue.exec() != QDialog::Accepted) return;
  ImpressionTx::PrintDoc(*m_document, *m_imprimante, m_titre, 1, NombrePages(), m_imprimante->copyCount());
}
