#include "tools/ControleBase.h"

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

QString PremiereLigne(const QString& chemin) {
  const QString texte = Fichiers::LireFichier(chemin);
  const qsizetype fin = texte.indexOf(QStringLiteral("\r\n"));
  return fin < 0 ? texte : texte.left(fin);
}

}  // namespace

QString ControleBase::BaseDunlith() { return Environnement::ProgramData() + QStringLiteral("/DunlithV5/Brennix.dat"); }
QString ControleBase::MarqueurMySQL() {
  return Environnement::ProgramData() + QStringLiteral("/DunlithV5/ConnexionODBC.txt");
}
QString ControleBase::BaseProgramData() { return Environnement::ProgramData() + QStringLiteral("/Brennix/Brennix.dat"); }
QString ControleBase::BaseAllUsers() {
  return Environnement::AllUsersProfile() + QStringLiteral("/Application Data/Brennix/Brennix.dat");
}

QString ControleBase::BaseInstallee() const {
  if (FichierExiste(BaseDunlith())) return BaseDunlith();
  if (FichierExiste(BaseProgramData())) return BaseProgramData();
  return BaseAllUsers();
}

QString ControleBase::FichierRedirection() const {
  QString chemin = m_baseActuelle;
  return chemin.replace(QStringLiteral("Brennix.dat"), QStringLiteral("redirection.txt"));
}

void ControleBase::Localiser() {
  if (FichierExiste(BaseDunlith()) && FichierExiste(MarqueurMySQL())) {
    m_baseActuelle = kTexteBaseMySQL;
    m_lienGris = true;
    Q_EMIT Modifie();
    return;
  }
  m_baseActuelle = BaseInstallee();
  const QString redirection = FichierRedirection();
  if (FichierExiste(redirection)) m_baseActuelle = PremiereLigne(redirection) + QStringLiteral("/Brennix.dat");
  Q_EMIT Modifie();
}

void ControleBase::SupprimerRedirection() {
  m_lienGris = false;
  // The sibling's marker goes in every case, as it always did.
  if (FichierExiste(MarqueurMySQL())) QFile::remove(MarqueurMySQL());
  m_baseActuelle = BaseInstallee();
  const QString redirection = FichierRedirection();
  if (FichierExiste(redirection) && QFile::remove(redirection)) {
    m_baseActuelle = BaseProgramData();
    Q_EMIT Modifie();
    AfficherMessage(kMessageRedirectionSupprimee);
    return;
  }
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
