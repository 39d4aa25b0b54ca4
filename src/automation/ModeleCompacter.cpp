/*
 * Holds the state behind a compaction window: which database file, its size and date, the progress
 * shown and the closing text. Ouvrir comes first, as it sets the path the other calls use;
 * Compacter then starts the external program through SuiviFerlune, and a repeated Tic refreshes
 * the fields until it reports the end once.
 */
#include "automation/ModeleCompacter.h"

#include "core/PresenceBase.h"
#include "core/ReglagesInstallation.h"
#include "core/SuiviFerlune.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

// QuorvelDB.dat wins when both exist; otherwise the Brennix.dat path is returned, whether or not
// that file is there.
QString ModeleCompacter::FichierBase(const QString& dossier) {
  const QString quorvel = dossier + QStringLiteral("/QuorvelDB.dat");
  return QFileInfo::exists(quorvel) ? quorvel : dossier + QStringLiteral("/Brennix.dat");
}

// Whole millions, rounded down: 12999999 bytes give " 12 Mo".
QString ModeleCompacter::TexteTaille(qint64 octets) { return u' ' + QString::number(octets / 1000000) + QStringLiteral(" Mo"); }

namespace {
QString& ProgrammeChoisi() {
  static QString chemin;
  return chemin;
}
}  // namespace

// The path set by DefinirProgramme comes first, then the installation setting, then the program
// beside the executable. Setting an empty path brings the last two back.
QString ModeleCompacter::Programme() {
  if (!ProgrammeChoisi().isEmpty()) return ProgrammeChoisi();
  const QString reglage = ReglagesInstallation::Valeur(ReglagesInstallation::kProgrammeCompactage).trimmed();
  if (!reglage.isEmpty()) return reglage;
  return QCoreApplication::applicationDirPath() + QStringLiteral("/ferlune");
}

void ModeleCompacter::DefinirProgramme(const QString& chemin) { ProgrammeChoisi() = chemin; }

ModeleCompacter::ModeleCompacter() : m_suivi(new SuiviFerlune) {}

ModeleCompacter::~ModeleCompacter() { SuiviFerlune::Relacher(m_suivi); }

bool ModeleCompacter::EnCours() const { return m_suivi && m_suivi->EnCours(); }

void ModeleCompacter::LireFichier() {
  const QFileInfo info(base);
  // A missing file reads as size 0 with no date.
  tailleBase = info.exists() ? info.size() : 0;
  taille = TexteTaille(tailleBase);
  dateModif = info.exists() ? info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

void ModeleCompacter::Ouvrir(const QString& dossierBase, const QString& copieTemporaire) {
  base = FichierBase(dossierBase);
  copie = copieTemporaire;
  // The snapshot an older compaction program left behind.
  if (!copie.isEmpty()) QFile::remove(copie);
  LireFichier();
  utilisateurs = PresenceBase::Entrees(base);
}

bool ModeleCompacter::Tic() {
  // Only the presence entries are listed and pruned: never a file SQLite uses.
  utilisateurs = PresenceBase::Entrees(base);
  if (EnCours()) {
    const int fait = int(m_suivi->Avancement() * (kLargeurCadre - kLargeurInitiale));
    largeurBarre = qMax(kLargeurLancee, fait);
    boutonsVisibles = false;
    progression += u'.';
    // "Progression" has 11 characters: nine dots make 20, and the tenth starts the text over.
    if (progression.size() > 20) progression = QStringLiteral("Progression");
    return false;
  }
  boutonsVisibles = true;
  LireFichier();
  // m_lance is set by Compacter and cleared here, so the end is reported by a single tick.
  if (!m_lance || !m_suivi) return false;
  m_lance = false;
  // The end of the run just followed: the file as it is now, and what the
  // program said.
  reussi = m_suivi->EtatCourant() == SuiviFerlune::Etat::Reussi;
  if (reussi) {
    largeurBarre = kLargeurCadre - kLargeurInitiale;
    progression = QStringLiteral("Compactage terminé");
    fin = m_suivi->Message() + QStringLiteral(" Taille :") + TexteTaille(m_tailleAvant) + QStringLiteral(" avant,") + taille +
          QStringLiteral(" maintenant.");
  } else {
    largeurBarre = kLargeurInitiale;
    progression = QStringLiteral("Échec du compactage");
    fin = m_suivi->Message();
  }
  return true;
}

bool ModeleCompacter::Compacter(const QString& programme, QString* message) {
  if (EnCours()) return false;
  LireFichier();
  // Kept for the closing text, since LireFichier overwrites the size at later ticks.
  m_tailleAvant = tailleBase;
  fin.clear();
  reussi = false;
  if (!m_suivi->Demarrer(programme, base)) {
    *message = m_suivi->Message();
    return false;
  }
  m_lance = true;
  progression = QStringLiteral("Progression");
  largeurBarre = kLargeurLancee;
  boutonsVisibles = false;
  return true;
}
