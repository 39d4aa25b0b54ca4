/*
 * Turns the state of a database file and of the compaction program into the texts and numbers a
 * window displays. Ouvrir comes first, Lancer starts a run, and repeated Tick calls follow it;
 * m_lance marks a run whose end has not yet been reported. ProgrammeCompactage, apart from the
 * class, finds the executable to give to Lancer.
 */
#include "tools/SuiviCompactage.h"

#include "core/PresenceBase.h"

#include <QFile>
#include <QFileInfo>

namespace controlebx {

namespace {
const QString kProgression = QStringLiteral("Progression");
}

SuiviCompactage::SuiviCompactage(QString base, QString copie, int largeurCadre)
    : m_base(std::move(base)), m_copie(std::move(copie)), m_largeurCadre(largeurCadre), m_suivi(new SuiviFerlune) {}

SuiviCompactage::~SuiviCompactage() { SuiviFerlune::Relacher(m_suivi); }

void SuiviCompactage::LireFichier() {
  const QFileInfo base(m_base);
  // False for a folder as well as a missing path; size and date then fall back to values shown as
  // " 0 Mo" and "0".
  m_mesurable = base.isFile();
  m_taille = m_mesurable ? base.size() : 0;
  m_date = m_mesurable ? base.lastModified() : QDateTime();
}

void SuiviCompactage::Ouvrir() {
  if (QFileInfo::exists(m_copie)) QFile::remove(m_copie);
  LireFichier();
  ListerUtilisateurs(QDateTime::currentDateTime());
}

bool SuiviCompactage::Lancer(const QString& programme) {
  if (EnCours()) return false;
  LireFichier();
  // Kept apart because LireFichier overwrites m_taille at the end of the run, and measured before
  // the program starts changing the file.
  m_tailleAvant = m_taille;
  m_fin.clear();
  if (!m_suivi->Demarrer(programme, m_base)) {
    m_fin = m_suivi->Message();
    return false;
  }
  m_lance = true;
  m_progression = kProgression;
  m_largeurBarre = 1;
  m_boutonsVisibles = false;
  return true;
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

bool SuiviCompactage::Tick(const QDateTime& maintenant) {
  ListerUtilisateurs(maintenant);
  if (EnCours()) {
    // With a 381-pixel frame, half the work gives 190.5, cut to 190; at zero the bar keeps one
    // pixel.
    m_largeurBarre = qMax(1, int(m_suivi->Avancement() * m_largeurCadre));
    m_boutonsVisibles = false;
    m_progression += u'.';
    // "Progression" has 11 letters, so it grows to nine dots (20 characters) and the tenth brings
    // back the bare word.
    if (m_progression.size() > 20) m_progression = kProgression;
    return false;
  }
  m_boutonsVisibles = true;
  // No run was started, or its end was already reported; clearing m_lance below is what makes that
  // happen once.
  if (!m_lance || !m_suivi) return false;
  // The end of the run: the file as it is now, and what the program said.
  m_lance = false;
  LireFichier();
  if (m_suivi->EtatCourant() == SuiviFerlune::Etat::Reussi) {
    m_largeurBarre = m_largeurCadre;
    m_progression = QStringLiteral("Compactage terminé");
    // No space is typed after the colon or comma because TexteTaille begins with one.
    m_fin = m_suivi->Message() + QStringLiteral(" Taille :") + TexteTaille(m_tailleAvant) + QStringLiteral(" avant,") + Taille() +
            QStringLiteral(" maintenant.");
  } else {
    m_largeurBarre = 1;
    m_progression = QStringLiteral("Échec du compactage");
    m_fin = m_suivi->Message();
  }
  return true;
}

}  // namespace controlebx

#include "core/ReglagesInstallation.h"
#include "platform/Environnement.h"

#include <QCoreApplication>

namespace controlebx {

// The first usable candidate wins, so the order of the list is the order of preference.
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
    // Both tests are needed: a folder of that name can count as executable too.
    if (info.isFile() && info.isExecutable()) return candidat;
  }
  return QString();
}

}  // namespace controlebx
