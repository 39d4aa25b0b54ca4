/*
 * Runs the compaction program through QProcess and turns its signals into a state, a phase, a
 * progress share and a final message. Demarrer resets these and starts the process, Lire updates
 * them as output arrives, and Fin settles the outcome before Termine is emitted. The process
 * signals need a running event loop, which Attendre supplies while it waits.
 */
#include "core/SuiviFerlune.h"

#include "core/Logs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

SuiviFerlune::SuiviFerlune(QObject* parent) : QObject(parent) {
  m_processus.setProcessChannelMode(QProcess::SeparateChannels);
  connect(&m_processus, &QProcess::readyReadStandardOutput, this, &SuiviFerlune::Lire);
  connect(&m_processus, &QProcess::finished, this, &SuiviFerlune::Fin);
  // A crash also raises errorOccurred, but finished follows it and Fin reports it; only a failed
  // start has no finished signal.
  connect(&m_processus, &QProcess::errorOccurred, this, [this](QProcess::ProcessError erreur) {
    // A program that never started ends nothing: said here.
    if (erreur != QProcess::FailedToStart || m_etat != Etat::EnCours) return;
    m_etat = Etat::Echoue;
    m_message = QStringLiteral("Le compactage n'a pas pu démarrer : ") + m_processus.errorString();
    Q_EMIT Termine();
  });
}

void SuiviFerlune::Relacher(SuiviFerlune* suivi) {
  if (!suivi) return;
  if (!suivi->EnCours() || !QCoreApplication::instance()) {
    delete suivi;
    return;
  }
  // Destroying a running QProcess kills its program, so the follower moves from its window to the
  // application. It is deleted later, not at once, because Termine is emitted from inside its own
  // methods.
  suivi->setParent(QCoreApplication::instance());
  connect(suivi, &SuiviFerlune::Termine, suivi, &QObject::deleteLater);
}

bool SuiviFerlune::Demarrer(const QString& programme, const QString& base) {
  if (m_etat == Etat::EnCours) return false;
  const QFileInfo info(programme);
  // A refusal here sets the state and message but emits no Termine: the caller learns of it from
  // the returned false.
  if (programme.isEmpty() || !info.isFile() || !info.isExecutable()) {
    m_etat = Etat::Echoue;
    m_message = QStringLiteral("Impossible de lancer le compactage : programme introuvable") +
                (programme.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (") + programme + u')');
    return false;
  }
  m_sortie.clear();
  m_avancement = 0;
  m_message.clear();
  m_phase = QStringLiteral("Compactage en cours");
  // Set before start(), because the errorOccurred handler ignores a failed start unless the state
  // is EnCours.
  m_etat = Etat::EnCours;
  // The path goes as one argument: a folder with blanks stays one path.
  m_processus.start(programme, {base});
  if (!m_processus.waitForStarted(10000)) {
    // The handler may already have recorded the failure during the wait; its message is then kept.
    if (m_etat == Etat::EnCours) {
      m_etat = Etat::Echoue;
      m_message = QStringLiteral("Le compactage n'a pas pu démarrer : ") + m_processus.errorString();
    }
    return false;
  }
  return true;
}

void SuiviFerlune::Lire() {
  m_sortie += m_processus.readAllStandardOutput();
  qsizetype fin = 0;
  bool change = false;
  // Output arrives in arbitrary pieces, so only lines closed by a newline are taken; an unfinished
  // one stays in m_sortie for the next call.
  while ((fin = m_sortie.indexOf('\n')) >= 0) {
    const QStringList champs = QString::fromUtf8(m_sortie.left(fin)).trimmed().split(u' ', Qt::SkipEmptyParts);
    m_sortie.remove(0, fin + 1);
    if (champs.isEmpty()) continue;
    change = true;
    if (champs.at(0) == u"conversion") {
      m_phase = QStringLiteral("Première optimisation de la base");
    } else if (champs.at(0) == u"liberation" && champs.size() == 3) {
      m_phase = QStringLiteral("Libération de l'espace");
      const double fait = champs.at(1).toDouble();
      const double total = champs.at(2).toDouble();
      // "liberation 25 100" gives 0.25; a total of 0 means nothing to give back and counts as
      // done, which also avoids dividing by zero.
      m_avancement = total > 0 ? qBound(0.0, fait / total, 1.0) : 1.0;
    } else if (champs.at(0) == u"controle") {
      m_phase = QStringLiteral("Contrôle de la base");
      m_avancement = 1.0;
    }
  }
  if (change) Q_EMIT Avance();
}

void SuiviFerlune::Fin(int code, QProcess::ExitStatus statut) {
  // Takes the output still unread before the outcome is set.
  Lire();
  // The reason is the last line of the error output; trimming first keeps a final newline from
  // making that line empty.
  const QString raison = QString::fromUtf8(m_processus.readAllStandardError()).trimmed().section(u'\n', -1).trimmed();
  if (statut == QProcess::NormalExit && code == 0) {
    m_etat = Etat::Reussi;
    m_message = QStringLiteral("Compactage terminé : la base a été optimisée et contrôlée.");
  } else {
    m_etat = Etat::Echoue;
    if (statut != QProcess::NormalExit)
      m_message = QStringLiteral("Le compactage s'est arrêté avant la fin (programme interrompu). La base reste entière : "
                                 "l'étape en cours a été annulée.");
    else
      m_message = QStringLiteral("Le compactage a échoué : ") + (raison.isEmpty() ? QStringLiteral("code de sortie %1").arg(code) : raison) +
                  QStringLiteral(".");
    Logs::LogErreur(QStringLiteral("SuiviFerlune"), code, m_message);
  }
  Q_EMIT Termine();
}

bool SuiviFerlune::Attendre(int ms) {
  if (m_etat != Etat::EnCours) return true;
  QEventLoop boucle;
  QTimer delai;
  delai.setSingleShot(true);
  connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
  // Termine ends the wait early; otherwise the timer does, and the result is false while the
  // program goes on working.
  connect(this, &SuiviFerlune::Termine, &boucle, &QEventLoop::quit);
  delai.start(ms);
  boucle.exec();
  return m_etat != Etat::EnCours;
}
