/*
 * Shows the caret's page, line and column from a cached page layout. Signals from the editor and
 * the document go through Planifier, whose timer gathers a burst of them into one Actualiser.
 * Actualiser compares the active text, the revisions and the page measures with those of the last
 * layout, rebuilds it only when one differs, then locates the caret in it. The document and the
 * editor are held by reference and must outlive the bar's use of them.
 */
#include "templates/BarreEtatTx.h"

#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/MiseEnPageTx.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <iterator>

namespace {
constexpr int kPauseMs = 150;
}  // namespace

BarreEtatTx::BarreEtatTx(DocumentTx& document, EditeurTx& editeur, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_editeur(editeur),
      m_page(new QLabel(this)),
      m_ligne(new QLabel(this)),
      m_colonne(new QLabel(this)),
      m_attente(new QTimer(this)) {
  setObjectName(QStringLiteral("StatusBar"));
  // Without this a plain child widget does not paint its palette's Window colour, and the white
  // below would not show.
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);
  m_page->setObjectName(QStringLiteral("EtatPage"));
  m_ligne->setObjectName(QStringLiteral("EtatLigne"));
  m_colonne->setObjectName(QStringLiteral("EtatColonne"));
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(6, 1, 6, 1);
  disposition->setSpacing(18);
  for (QLabel* l : {m_page, m_ligne, m_colonne}) disposition->addWidget(l);
  disposition->addStretch(1);
  m_attente->setSingleShot(true);
  m_attente->setInterval(kPauseMs);
  connect(m_attente, &QTimer::timeout, this, &BarreEtatTx::Actualiser);
  connect(&m_editeur, &QTextEdit::cursorPositionChanged, this, &BarreEtatTx::Planifier);
  connect(&m_editeur, &QTextEdit::textChanged, this, &BarreEtatTx::Planifier);
  connect(&m_document, &DocumentTx::PartieActiveChangee, this, &BarreEtatTx::Planifier);
  connect(&m_document, &DocumentTx::PartiesChangees, this, &BarreEtatTx::Planifier);
  // Fills the labels at once, since no signal may come before the first edit or caret move.
  Actualiser();
}

// Defined here, where MiseEnPageTx is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
BarreEtatTx::~BarreEtatTx() = default;

QString BarreEtatTx::TextePage() const { return m_page->text(); }
QString BarreEtatTx::TexteLigne() const { return m_ligne->text(); }
QString BarreEtatTx::TexteColonne() const { return m_colonne->text(); }

// Starting a running timer restarts it, so the refresh comes 150 ms after the last signal, not the
// first.
void BarreEtatTx::Planifier() { m_attente->start(); }

void BarreEtatTx::Actualiser() {
  // A direct call makes a pending one redundant, so it is cancelled.
  m_attente->stop();
  QTextDocument* texte = m_document.DocumentActif();
  if (!texte) return;
  const double reglage[6] = {m_document.PageWidth,   m_document.PageHeight,  m_document.PageMarginL,
                             m_document.PageMarginR, m_document.PageMarginT, m_document.PageMarginB};
  const bool memeReglage = std::equal(std::begin(reglage), std::end(reglage), std::begin(m_reglage));
  // A header that grows changes the pages of the text too.
  int revision = 0;
  // One sum stands for all parts: revisions 5 and 2 give 7, and an edit in the second part makes
  // it 8.
  for (const int partie : m_document.Parties()) revision += m_document.Document(partie)->revision();
  if (!m_pages || m_texte != texte || m_revision != revision || !memeReglage) {
    // The main text with its headers and footers; a header or a footer on
    // its own.
    if (m_document.PartieActive() == Tx::PartiePrincipale) {
      m_pages = TxMod::NouvelleMiseEnPage(m_document);
    } else {
      PageTx page;
      page.largeur = m_document.PageWidth;
      page.hauteur = m_document.PageHeight;
      page.margeGauche = m_document.PageMarginL;
      page.margeDroite = m_document.PageMarginR;
      page.margeHaut = m_document.PageMarginT;
      page.margeBas = m_document.PageMarginB;
      m_pages = std::make_unique<MiseEnPageTx>(*texte, std::map<int, const QTextDocument*>{}, page);
    }
    m_texte = texte;
    m_revision = revision;
    std::copy(std::begin(reglage), std::end(reglage), std::begin(m_reglage));
  }
  // A mere caret move reaches this line with the cached layout, so it costs one lookup and no new
  // layout.
  const MiseEnPageTx::Emplacement e = m_pages->Situer(m_editeur.textCursor().position());
  m_page->setText(QStringLiteral("Page %1 / %2").arg(e.page).arg(m_pages->CurrentPages()));
  m_ligne->setText(QStringLiteral("Ligne %1").arg(e.ligne));
  m_colonne->setText(QStringLiteral("Colonne %1").arg(e.colonne));
}
