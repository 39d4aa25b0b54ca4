/*
 * Isolates each test by pointing the environment variables at sub-folders of a temporary folder
 * and resetting the program's global state before the test body runs. SetUp does the resets, then
 * installs the scripted answerer kept in reponses; TearDown closes the connection and removes the
 * hooks and variables. The path helpers build on the same folder, so a derived fixture calls this
 * SetUp before it uses them.
 */
#include "EnvironnementTest.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ReglagesInstallation.h"
#include "core/Schema.h"
#include "platform/Environnement.h"
#include "core/Fichiers.h"

#include <QDir>

namespace {
// ALLUSERSPROFILE and ProgramData share one sub-folder, so code reading either variable finds the
// same files.
const char* const kVariables[][2] = {
    {"APPDATA", "appdata"},         {"ALLUSERSPROFILE", "ProgramData"}, {"ProgramData", "ProgramData"},
    {"PROGRAMFILES", "programmes"}, {"TEMP", "temp"},
};
}  // namespace

void EnvironnementTest::SetUp() {
  ASSERT_TRUE(m_dossier.isValid());
  // Dossier creates the sub-folder as it gives its path, so each variable names a folder that
  // exists.
  for (const auto& [variable, relatif] : kVariables) qputenv(variable, QFile::encodeName(Dossier(QString::fromLatin1(relatif))));
  qputenv("USERNAME", "jdupont");
  qputenv("COMPUTERNAME", "POSTE-1");
  Principale::Reinitialiser();
  // No test reaches the maker's site; those of the update check serve their own.
  Principale::SiteEditeur.clear();
  Contexte::Parametres() = EtatParametres{};
  ContexteEcrans::Reinitialiser();
  ReglagesBase::Courants() = ReglagesBase();
  // These two values must follow the assignment of a default ReglagesBase above, which would
  // overwrite them.
  ReglagesBase::Courants().delaiReessaiMs = 0;
  ReglagesBase::Courants().attenteVerrouMs = 300;
  Environnement::DefinirTesteurReseau({});
  Horloge::Liberer();
  // No test reaches Google: its hosts are a port that refuses at once (the
  // tests of the synchronisation start their own local Google).
  ReglagesInstallation::Reinitialiser();
  ReglagesInstallation::Forcer(QStringLiteral("GoogleApi"), QStringLiteral("http://127.0.0.1:1"));
  ReglagesInstallation::Forcer(QStringLiteral("GoogleAuthorisation"), QStringLiteral("http://127.0.0.1:1"));
  reponses = RepondeurScripte::Installer();
}

void EnvironnementTest::TearDown() {
  // The temporary folder is deleted with the fixture, after TearDown, so the connection is closed
  // while its file still exists.
  FermerConnexion();
  Fenetres::Reinitialiser();
  Environnement::DefinirTesteurReseau({});
  DefinirRepondeur(nullptr);
  Horloge::Liberer();
  ReglagesInstallation::Reinitialiser();
  for (const auto& [variable, relatif] : kVariables) qunsetenv(variable);
  qunsetenv("USERNAME");
  qunsetenv("COMPUTERNAME");
}

QString EnvironnementTest::Temporaire(const QString& nom) { return Chemins::FichierTemporaire(nom); }

QString EnvironnementTest::Dossier(const QString& relatif) const {
  const QString chemin = m_dossier.path() + u'/' + relatif;
  QDir().mkpath(chemin);
  return chemin;
}

bool EnvironnementTest::NouvelleBase() {
  // Chemin is set first and stays on this folder even when the creation fails.
  Principale::Chemin = Dossier(QStringLiteral("base"));
  return Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"));
}

QString EnvironnementTest::JournalErreurs() const {
  QString texte;
  // An empty name gives the log folder itself. Its error logs are joined in name order, and one
  // that cannot be opened is skipped.
  const QDir dossier(FichierLog(QString()));
  for (const QString& nom : dossier.entryList({QStringLiteral("*_error.log")}, QDir::Files, QDir::Name)) {
    QFile fichier(dossier.filePath(nom));
    if (fichier.open(QIODevice::ReadOnly)) texte += Fichiers::DecoderTexte(fichier.readAll());
  }
  return texte;
}
