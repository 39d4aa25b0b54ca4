// Opening a listed document hands its full path to the desktop's real
// opener (xdg-open), set up by the test with a recorder program of its own.

#include "EnvironnementTest.h"
#include "core/Chemins.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "sales/DetailAffaire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// SetUp registers a small shell script as the desktop's program for PDF files. The test then opens
// a document as the application does and reads which arguments the script received.
class OuvrirDocumentTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    DefinirLanceur(nullptr);
    // The data and configuration folders lie under the test's own root, so the file association
    // made below does not touch the settings of the user who runs the tests.
    const QString donnees = Dossier(QStringLiteral("xdg/data"));
    const QString config = Dossier(QStringLiteral("xdg/config"));
    qputenv("XDG_DATA_HOME", donnees.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    // This value makes xdg-open take its generic path, which looks up the desktop entry itself
    // instead of calling the opener of the desktop in use.
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    // The generic opener hands files to desktop programs only on a display;
    // the windows of this test stay offscreen.
    displayAvant = qgetenv("DISPLAY");
    if (displayAvant.isEmpty()) qputenv("DISPLAY", ":99");
    trace = Racine() + QStringLiteral("/ouvert.txt");
    const QString script = Racine() + QStringLiteral("/enregistreur.sh");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // The script writes each argument on its own line, so a path split at its blanks would show as
    // several lines. Only %1 is filled in by arg(); the %s is left for the shell's printf.
    s.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(trace).toUtf8());
    // The file must be closed before it is run: the text has to be on disk, and Linux refuses to
    // execute a file still open for writing.
    s.close();
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkpath(donnees + QStringLiteral("/applications")));
    QFile bureau(donnees + QStringLiteral("/applications/recorder.desktop"));
    ASSERT_TRUE(bureau.open(QIODevice::WriteOnly));
    // %1 becomes the script's path, while %f stays in the entry: it is the desktop entry code that
    // the opener replaces with a single file.
    bureau.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%1 %f\nMimeType=application/pdf;\n")
                     .arg(script)
                     .toUtf8());
    bureau.close();
    QProcess mime;
    mime.start(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QStringLiteral("recorder.desktop"), QStringLiteral("application/pdf")});
    ASSERT_TRUE(mime.waitForFinished(20000));
    ASSERT_EQ(mime.exitCode(), 0) << mime.readAllStandardError().toStdString();
  }
  void TearDown() override {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CURRENT_DESKTOP");
    // DISPLAY is removed only if SetUp had to provide it; a real one was left untouched and stays.
    if (displayAvant.isEmpty()) qunsetenv("DISPLAY");
    EnvironnementTest::TearDown();
  }
  QString trace;
  QByteArray displayAvant;
};

TEST_F(OuvrirDocumentTest, UnDoubleClicDonneLeCheminComplet) {
  const QString dossier = Chemins::DossierSociete(152);
  ASSERT_TRUE(QDir().mkpath(dossier));
  // Blanks, an apostrophe, accents and quotation marks in one name: any step that passes the path
  // through a shell or another encoding would alter it.
  const QString nom = QStringLiteral("Proposition d'été pour la société « Dupré ».pdf");
  QFile f(dossier + u'/' + nom);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF-1.4\n");
  f.close();
  const QList<DetailAffaire::LigneDocument> lignes = DetailAffaire::Documents(152, QDate::currentDate());
  ASSERT_EQ(lignes.size(), 1);
  // Only the first 30 characters are compared, so the test does not depend on the listed text
  // showing the whole name.
  EXPECT_TRUE(lignes[0].texte.contains(nom.left(30)));
  ASSERT_TRUE(DetailAffaire::OuvrirDocument(lignes[0]));
  QElapsedTimer attente;
  // The opener runs as a separate process, so a successful call does not mean that the script has
  // finished. The trace is polled every 50 ms for at most 20 seconds.
  attente.start();
  while (!QFile::exists(trace) && attente.elapsed() < 20000) QThread::msleep(50);
  QFile lu(trace);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly)) << "the opener was not started";
  EXPECT_EQ(QString::fromUtf8(lu.readAll()).trimmed(), QFileInfo(dossier + u'/' + nom).absoluteFilePath());
}

}  // namespace
