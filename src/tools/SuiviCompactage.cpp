#include "tools/SuiviCompactage.h"

#include "core/PresenceBase.h"

#include <QFile>
#include <QFileInfo>

namespace controlebx {

namespace {
const QString kProgression = QStringLiteral("Progression");
}

SuiviCompactage::SuiviCompactage(QString base, QString copie, int largeurCadre)
    : m_base(std::move(base)), m_copie(std::move(copie)), m_largeurCadre(largeurCadre) {}

void SuiviCompactage::Ouvrir() {
  if (QFileInfo::exists(m_copie)) QFile::remove(m_copie);
  const QFileInfo base(m_base);
  m_mesurable = base.isFile();
  m_taille = m_mesurable ? base.size() : 0;
  m_date = m_mesurable ? base.lastModified() : QDateTime();
  ListerUtilisateurs(QDateTime::currentDateTime());
}

void SuiviCompactage::ListerUtilisateurs(const QDateTime& maintenant) {
  // Only a real database file has entries: the MySQL text names no folder.
  m_utilisateurs = m_mesurable ? PresenceBase::Entrees(m_base, maintenant) : QStringList();
}

QString SuiviCompactage::TexteTaille(qint64 octets) {
  return u' ' + QString::number(octets / 1000000) + QStringLiteral(" Mo");
}

QString SuiviCompactage::DateModif() const {
  if (!m_date.isValid()) return QStringLiteral("0");
  return m_date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void SuiviCompactage::Tick(const QDateTime& maintenant) {
  ListerUtilisateurs(maintenant);
  const QFileInfo copie(m_copie);
  if (!copie.exists()) {
    m_boutonsVisibles = true;
    return;
  }
  if (m_taille > 0) m_largeurBarre = int(double(copie.size()) / double(m_taille) * m_largeurCadre);
  m_boutonsVisibles = false;
  m_progression += u'.';
  if (m_progression.size() > 20) m_progression = kProgression;
}

}  // namespace controlebx

#include "core/Lanceur.h"
#include "core/ReglagesInstallation.h"
#include "platform/Environnement.h"

#include <QCoreApplication>

namespace controlebx {

QString ProgrammeCompactage(const QString& dossierProgramme) {
  const QString nom = QStringLiteral("ferlune");
  const QString programmes = Environnement::ProgramFiles();
  const QString programmes86 = Environnement::Variable(QStringLiteral("ProgramFiles(x86)"));
  const QString ici = dossierProgramme.isEmpty() ? QCoreApplication::applicationDirPath() : dossierProgramme;
  const QString choisi = ReglagesInstallation::Valeur(ReglagesInstallation::kProgrammeCompactage).trimmed();
  const QStringList candidats{choisi,
                              ici + u'/' + nom,
                              programmes + QStringLiteral("/Brennix/") + nom,
                              programmes86 + QStringLiteral("/Brennix/") + nom,
                              programmes + QStringLiteral("/DunlithV5/") + nom,
                              programmes86 + QStringLiteral("/DunlithV5/") + nom};
  for (const QString& candidat : candidats) {
    if (candidat.isEmpty()) continue;
    const QFileInfo info(candidat);
    if (info.isFile() && info.isExecutable()) return candidat;
  }
  return QString();
}

bool LancerCompactage(const QString& base, const QString& dossierProgramme) {
  const QString programme = ProgrammeCompactage(dossierProgramme);
  if (programme.isEmpty()) return false;
  return LanceurCourant().Demarrer({programme, {base}});
}

}  // namespace controlebx
