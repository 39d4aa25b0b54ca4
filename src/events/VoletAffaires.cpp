/*
 * Switches the lower pane between the finance panel and the process panel, which share one
 * vertical layout and are shown in turn. Each button slot changes the visible panel, initialises
 * the finance panel and then moves the orange marker onto its button. The end of a follow-up load
 * comes in through the callback given to m_entrees and may trigger the same switch as a click. A
 * separate path serves the empty database: a clickable hint placed in a frame supplied by the
 * caller, which fades out once clicked.
 */
#include "events/VoletAffaires.h"

#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "events/PanneauProcessus.h"
#include "import/NomsImport.h"
#include "platform/Twips.h"
#include "shell/NomsShell.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The marker stands this far left of its button.
constexpr int kDecalageMarqueTwips = 15;
constexpr int kPasFondu = 5;
constexpr int kDelaiFonduMs = 20;

// QLabel has no clicked signal, so the action comes in as a callback, run when the left button is
// released. An empty callback is skipped, as calling an empty std::function would throw.
class LibelleCliquable : public QLabel {
 public:
  LibelleCliquable(const QString& texte, QWidget* parent, std::function<void()> clic)
      : QLabel(texte, parent), m_clic(std::move(clic)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* evenement) override {
    QLabel::mouseReleaseEvent(evenement);
    if (evenement->button() == Qt::LeftButton && m_clic) m_clic();
  }

 private:
  std::function<void()> m_clic;
};

}  // namespace

// Members are initialised in the order the header declares them: m_cadreBleu1 must stay declared
// before m_processus, which takes it as parent.
VoletAffaires::VoletAffaires(SocieteAffaires societe, QWidget* parent)
    : QWidget(parent),
      m_societe(societe),
      m_entrees([this](const QStringList& items, bool attente) { FinDeChargement(items, attente); }),
      m_boutonFinance(new QPushButton(QStringLiteral("Finance"), this)),
      m_boutonOpportunites(new QPushButton(QStringLiteral("Opportunités"), this)),
      m_cadreO(new QFrame(this)),
      m_finance(new PanneauFinance(societe, this)),
      m_cadreBleu1(new QFrame(this)),
      m_processus(new PanneauProcessus(societe, m_cadreBleu1)) {
  setObjectName(QStringLiteral("VoletAffaires"));
  m_boutonFinance->setObjectName(QStringLiteral("BoutonFinance"));
  m_boutonOpportunites->setObjectName(QStringLiteral("Opportunités"));
  m_cadreO->setObjectName(QStringLiteral("CadreO"));
  m_cadreO->setFrameShape(QFrame::Box);
  m_cadreO->setStyleSheet(QStringLiteral("QFrame#CadreO { border: 2px solid rgb(255, 160, 16); }"));
  // The marker is raised above the button it surrounds; without this attribute it would take the
  // clicks meant for that button.
  m_cadreO->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_cadreBleu1->setObjectName(QStringLiteral("CadreBleu1"));
  auto* cadre = new QVBoxLayout(m_cadreBleu1);
  cadre->setContentsMargins(0, 0, 0, 0);
  cadre->addWidget(m_processus);
  m_cadreBleu1->hide();

  auto* boutons = new QHBoxLayout;
  boutons->addWidget(m_boutonFinance);
  boutons->addWidget(m_boutonOpportunites);
  boutons->addStretch(1);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addLayout(boutons);
  disposition->addWidget(m_finance, 1);
  disposition->addWidget(m_cadreBleu1, 1);

  connect(m_boutonFinance, &QPushButton::clicked, this, &VoletAffaires::BoutonFinance_Click);
  connect(m_boutonOpportunites, &QPushButton::clicked, this, &VoletAffaires::Opportunites_Click);
  connect(m_processus, &PanneauProcessus::GuideDemande, m_cadreBleu1, &QWidget::hide);
}

// The marker belongs to no layout, so its geometry is computed from the button. With an offset of
// 1 pixel, a button at x 100 and 80 wide gets a frame at x 99, 82 wide. The button is remembered
// so that a resize can place the marker again.
void VoletAffaires::MarquerBouton(QPushButton* bouton) {
  m_boutonMarque = bouton;
  const int decalage = Twips::VersPixels(kDecalageMarqueTwips);
  m_cadreO->setGeometry(bouton->x() - decalage, bouton->y() - decalage, bouton->width() + 2 * decalage,
                        bouton->height() + 2 * decalage);
  m_cadreO->show();
  m_cadreO->raise();
}

void VoletAffaires::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  if (m_boutonMarque) MarquerBouton(m_boutonMarque);
}

void VoletAffaires::BoutonFinance_Click() {
  m_cadreBleu1->hide();
  m_finance->show();
  InitFinance();
  MarquerBouton(m_boutonFinance);
}

void VoletAffaires::InitFinance() { m_finance->InitFinance(); }

void VoletAffaires::Opportunites_Click() {
  if (m_societe.num().isEmpty()) {
    // The node counter is optional, hence the test before the call. Without it, or with a count
    // above zero, the user is asked to select a contact.
    if (m_societe.nombreNoeuds && m_societe.nombreNoeuds() == 0) {
      Fenetres::AuPremierPlan(NomsShell::FormAccueil::Nom);
      AfficherMessage(QStringLiteral("Votre base est vide. Les liens présents dans l'assistant vous permettent de "
                                     "lancer les fonctions d'alimentation de la base."),
                      0);
    } else {
      AfficherMessage(QStringLiteral("Veuillez sélectionner un contact"), 0);
    }
    return;
  }
  Fenetres::Decharger(NomsShell::FormAccueil::Nom);
  m_processus->PreparerExplication();
  m_finance->hide();
  m_cadreBleu1->show();
  InitFinance();
  MarquerBouton(m_boutonOpportunites);
}

void VoletAffaires::FinDeChargement(const QStringList& items, bool tacheEnAttente) {
  // The items go in before any switch, so the panel already has its list when it appears.
  m_processus->DefinirItems(items);
  // The pane comes forward (and the home screen goes) when a process task
  // is still to be run.
  if (tacheEnAttente) Opportunites_Click();
}

// The frame must come without a layout, as Qt accepts only one per widget. The label is its child
// and is destroyed with it.
void VoletAffaires::InstallerInfoVide(QFrame* frameBaseVide) {
  m_frameBaseVide = frameBaseVide;
  m_infoVide = new LibelleCliquable(QStringLiteral("Votre base est vide. Cliquer ici pour l'alimenter"), frameBaseVide,
                                    [this] { InfoVide_Click(); });
  m_infoVide->setObjectName(QStringLiteral("InfoVide"));
  auto* disposition = new QHBoxLayout(frameBaseVide);
  disposition->addWidget(m_infoVide);
}

void VoletAffaires::InfoVide_Click() {
  Fenetres::AuPremierPlan(NomsImport::FormAssistImportSoc::Nom);
  if (!m_infoVide) return;
  // The hint fades to white in 52 steps of 20 ms, without holding the
  // window meanwhile.
  if (!m_fondu) {
    // Created once and reused: a second connection would run the fade step twice per tick.
    m_fondu = new QTimer(this);
    m_fondu->setInterval(kDelaiFonduMs);
    connect(m_fondu, &QTimer::timeout, this, [this] {
      m_infoVide->setStyleSheet(QStringLiteral("color: rgb(%1, %1, %1);").arg(m_gris));
      m_infoVide->repaint();
      m_gris += kPasFondu;
      // The grey just painted was 5 lower, so white itself is painted at 255 before 260 ends the
      // fade.
      if (m_gris <= 255) return;
      m_fondu->stop();
      if (m_frameBaseVide) m_frameBaseVide->hide();
    });
  }
  // A click during the fade starts it again from black.
  m_gris = 0;
  m_fondu->start();
}
