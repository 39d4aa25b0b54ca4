#include "tools/ControleBase.h"

#include "core/EmplacementBase.h"
#include "core/Fichiers.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "platform/Environnement.h"
#include "platform/RegistreProcessus.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <csignal>

namespace controlebx {

namespace {

bool FichierExiste(const QString& chemin) { return QFileInfo(chemin).isFile(); }


}  // namespace

QString ControleBase::BaseDunlith() { return Environnement::ProgramData() + QStringLiteral("/DunlithV5/Brennix.dat"); }
QString ControleBase::MarqueurMySQL() {
  return Environnement::ProgramData() + QStringLiteral("/DunlithV5/ConnexionODBC.txt");
}
QString ControleBase::BaseInstallee() const {
  // The sibling program's database, as installed with it; otherwise the
  // file the main program opens, found by the very routine its start-up
  // runs.
  if (FichierExiste(BaseDunlith())) return BaseDunlith();
  return EmplacementBase::Localiser().Fichier();
}

QString ControleBase::FichierRedirection() const {
  // Beside the sibling's database, or where the main program reads it.
  if (FichierExiste(BaseDunlith())) return Environnement::ProgramData() + QStringLiteral("/DunlithV5/redirection.txt");
  return EmplacementBase::Localiser().fichierRedirection;
}

void ControleBase::Localiser() {
  if (FichierExiste(BaseDunlith()) && FichierExiste(MarqueurMySQL())) {
    m_baseActuelle = kTexteBaseMySQL;
    m_lienGris = true;
    Q_EMIT Modifie();
    return;
  }
  if (FichierExiste(BaseDunlith())) {
    m_baseActuelle = BaseDunlith();
    const QString redirection = FichierRedirection();
    if (FichierExiste(redirection)) m_baseActuelle = EmplacementBase::LireRedirection(redirection) + QStringLiteral("/Brennix.dat");
  } else {
    m_baseActuelle = BaseInstallee();
  }
  Q_EMIT Modifie();
}

void ControleBase::SupprimerRedirection() {
  m_lienGris = false;
  // The sibling's marker goes in every case, as it always did.
  if (FichierExiste(MarqueurMySQL())) QFile::remove(MarqueurMySQL());
  const QString redirection = FichierRedirection();
  if (FichierExiste(redirection) && QFile::remove(redirection)) {
    // The file the next start opens.
    m_baseActuelle = BaseInstallee();
    Q_EMIT Modifie();
    AfficherMessage(kMessageRedirectionSupprimee);
    return;
  }
  if (FichierExiste(redirection)) {
    m_baseActuelle = BaseInstallee();
    Q_EMIT Modifie();
    AfficherMessage(QStringLiteral("La redirection n'a pas pu être supprimée : le fichier ") + redirection +
                    QStringLiteral(" est protégé ou en cours d'utilisation."));
    return;
  }
  m_baseActuelle = BaseInstallee();
  Q_EMIT Modifie();
  AfficherMessage(kMessageSansRedirection);
}

void ControleBase::Arreter(const QString& programme) {
  // Only this user's programs are in the registry; each is stopped by its
  // own process id, never by image name.
  for (const RegistreProcessus::Entree& entree : RegistreProcessus::Entrees()) {
    if (entree.programme != programme || entree.pid == QCoreApplication::applicationPid()) continue;
    const bool arrete = ::kill(pid_t(entree.pid), SIGTERM) == 0;
    Logs::LogErreur(QStringLiteral("FormControleBX.ArreterProgrammes"), 0,
                    (arrete ? QStringLiteral("Arrêt demandé à ") : QStringLiteral("Arrêt impossible de ")) +
                        entree.programme + QStringLiteral(" (processus ") + QString::number(entree.pid) + u')');
  }
}

void ControleBase::ArreterProgrammes() {
  Arreter(QStringLiteral("Brennix"));
  const QPointer<ControleBase> garde(this);
  QTimer::singleShot(delaiArretMs, this, [this, garde] {
    Arreter(QStringLiteral("Dunlith"));
    QTimer::singleShot(delaiArretMs, this, [this, garde] {
      if (!garde) return;
      AfficherMessage(kMessageProgrammesArretes);
      Q_EMIT Fini();
    });
  });
}

}  // namespace controlebx
