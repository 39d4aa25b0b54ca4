/*
 * Runs a screen's database work while showing the elapsed seconds and a button to stop it.
 * Executer publishes the running request in m_execution, through which Arreter cancels it from the
 * button, the screen's closing or the destructor. With nothing running, Arreter does nothing.
 */
#include "reporting/CalculEcran.h"

#include "core/MessageBox.h"
#include "core/RequeteUtilisateur.h"
#include "core/Sablier.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

CalculEcran::CalculEcran(QWidget* ecran) : QWidget(ecran) {
  setObjectName(QStringLiteral("CalculEnCours"));
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  m_duree = new QLabel(this);
  m_duree->setObjectName(QStringLiteral("DureeExecution"));
  m_duree->hide();
  m_interrompre = new QPushButton(QStringLiteral("Interrompre"), this);
  m_interrompre->setObjectName(QStringLiteral("Interrompre"));
  disposition->addWidget(m_duree);
  disposition->addWidget(m_interrompre);
  connect(m_interrompre, &QPushButton::clicked, this, &CalculEcran::Arreter);
  m_chrono = new QTimer(this);
  m_chrono->setInterval(1000);
  connect(m_chrono, &QTimer::timeout, this, [this] {
    m_duree->setText(QStringLiteral("En cours depuis %1 s").arg(++m_secondes));
    m_duree->show();
  });
  // Closing the screen stops its computation.
  ecran->installEventFilter(this);
  hide();
}

CalculEcran::~CalculEcran() { Arreter(); }

bool CalculEcran::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == parent() && evenement->type() == QEvent::Close) Arreter();
  // The event is passed on, so the cancel does not hold up the closing.
  return QWidget::eventFilter(objet, evenement);
}

void CalculEcran::Arreter() {
  if (m_execution) m_execution->Annuler();
}

void CalculEcran::Montrer(bool enCours) {
  m_secondes = 0;
  m_duree->hide();
  if (enCours) m_chrono->start();
  else m_chrono->stop();
  setVisible(enCours);
}

CalculEcran::Issue CalculEcran::Executer(const std::function<void(Base&)>& travail) {
  // One at a time: the screen asks again once this one has returned.
  if (m_execution) return Issue::Arretee;
  // The screen, and this widget with it, may be gone once the work returns, so garde is tested
  // before any member is used. The local execution keeps the request alive until then.
  const QPointer<CalculEcran> garde(this);
  const auto execution = std::make_shared<RequeteUtilisateur>();
  m_execution = execution;
  Montrer(true);
  ResultatRequete resultat;
  {
    // Lives in its own block so that it ends before a failure message is shown.
    const Sablier sablier;
    resultat = execution->ExecuterTravail(travail);
  }
  if (!garde) return Issue::EcranParti;
  m_execution.reset();
  Montrer(false);
  if (resultat.Reussie()) return Issue::Terminee;
  // A cancelled run shows no message, yet it returns Arretee just as a failed one does.
  if (resultat.etat != ResultatRequete::Etat::Annulee) AfficherMessage(resultat.message, 0);
  return Issue::Arretee;
}
