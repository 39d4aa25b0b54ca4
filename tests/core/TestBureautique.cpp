/*
 * Checks which programs the Word and Excel openers try for a document, and in what order: the
 * associated application, then LibreOffice, then the desktop itself. The fixture points the XDG
 * variables at folders of the test and installs a launcher that records each attempt instead of
 * starting a process. A test declares its associations, says which programs count as installed,
 * calls an opener and compares the recorded attempts. The last test needs none of this and feeds
 * Exec lines straight to their parser.
 */
#include "Octets.h"
#include "commun/EnvironnementTest.h"
#include "core/ApplicationsBureau.h"
#include "core/Bureautique.h"
#include "core/Lanceur.h"

#include <QFile>
#include <QSet>

using ApplicationsBureau::ArgumentsExec;
using Bureautique::OuvrirExcel;
using Bureautique::OuvrirWord;
using Bureautique::ProgrammeAssocie;

namespace {

// Starts nothing: records every attempt, and starts only the programs
// said to be installed.
class LanceurEnregistreur : public Lanceur {
 public:
  // Matched as exact text against the program of the command: an associated application goes in by
  // the full path that Associer returns, LibreOffice by its bare name.
  QSet<QString> installes;
  QList<QStringList> tentatives;

  // The attempt is recorded before the answer is known, so a program that fails to start still
  // shows in the list. Program and arguments form one flat list, such as {libreoffice, --writer,
  // document}.
  bool Demarrer(const Commande& commande) override {
    tentatives << QStringList{commande.programme} + commande.arguments;
    return installes.contains(commande.programme);
  }
  // The "<bureau>" mark stands where a program would, which keeps this last resort apart from a
  // normal start. It succeeds whatever installes holds.
  bool OuvrirAvecBureau(const QString& document) override {
    tentatives << QStringList{QStringLiteral("<bureau>"), document};
    return true;
  }
};

// A desktop of its own: the freedesktop folders in the test's folder, with
// no association until the test declares one.
class BureautiqueTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    for (const auto& [variable, relatif] : kVariablesXdg) {
      // Kept in the order of kVariablesXdg, because TearDown gives the values back by index.
      m_anciennes << qgetenv(variable);
      qputenv(variable, QFile::encodeName(Dossier(QString::fromLatin1(relatif))));
    }
    // The system's file types stay known; its applications do not.
    QFile::link(QStringLiteral("/usr/share/mime"), Dossier(QStringLiteral("xdg/donnees-systeme")) + QStringLiteral("/mime"));
    m_ancienBureau = qgetenv("XDG_CURRENT_DESKTOP");
    // Association lists can be specific to a desktop named by this variable; a fixed name keeps
    // the tester's own desktop out of the result.
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    // The test and the code under test share this one object, so a test can change installes and
    // read tentatives at any time.
    lanceur = std::make_shared<LanceurEnregistreur>();
    DefinirLanceur(lanceur);
    // The blanks and the ampersand in the name show that the document travels as a single
    // argument, with no shell splitting it.
    document = Dossier(QStringLiteral("documents")) + QStringLiteral("/Devis 12 Dupont & Fils.docx");
  }
  void TearDown() override {
    DefinirLanceur(nullptr);
    qputenv("XDG_CURRENT_DESKTOP", m_ancienBureau);
    for (int i = 0; i < m_anciennes.size(); ++i) qputenv(kVariablesXdg[i][0], m_anciennes.at(i));
    EnvironnementTest::TearDown();
  }

  // Installs an application as the desktop's default for a file type; its
  // program is an executable file of the test's folder. Returns the program.
  QString Associer(const QString& typeMime, const QString& nom, const QString& exec) {
    const QString programme = Dossier(QStringLiteral("bin")) + u'/' + nom;
    EcrireOctets(programme, "#!/bin/sh\n");
    QFile::setPermissions(programme, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // "<programme>" in exec becomes the full path of the file just written. The second group has
    // an Exec of its own, so a reader that ignored the group headings would pick up "autre".
    EcrireOctets(Dossier(QStringLiteral("xdg/donnees/applications")) + u'/' + nom + QStringLiteral(".desktop"),
                 QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n\n[Desktop Action Nouveau]\nExec=autre\n")
                     .arg(nom, QString(exec).replace(QStringLiteral("<programme>"), programme))
                     .toUtf8());
    QFile liste(Dossier(QStringLiteral("xdg/config")) + QStringLiteral("/mimeapps.list"));
    // Asked before the open, since opening for append creates the file. The heading is thus
    // written once, and later calls add their lines below it.
    const bool nouvelle = !liste.exists();
    liste.open(QIODevice::Append);
    if (nouvelle) liste.write("[Default Applications]\n");
    liste.write((typeMime + u'=' + nom + QStringLiteral(".desktop\n")).toUtf8());
    return programme;
  }

  std::shared_ptr<LanceurEnregistreur> lanceur;
  QString document;

 private:
  static constexpr const char* kVariablesXdg[][2] = {{"XDG_CONFIG_HOME", "xdg/config"},
                                                      {"XDG_CONFIG_DIRS", "xdg/config-systeme"},
                                                      {"XDG_DATA_HOME", "xdg/donnees"},
                                                      {"XDG_DATA_DIRS", "xdg/donnees-systeme"}};
  QList<QByteArray> m_anciennes;
  QByteArray m_ancienBureau;
};

const QString kLibreOffice = QStringLiteral("libreoffice");

}  // namespace

TEST_F(BureautiqueTest, LeProgrammeAssocieOuvreSeulLeDocument) {
  const QString traitement =
      Associer(QStringLiteral("application/msword"), QStringLiteral("traitement"), QStringLiteral("<programme> --nouveau %U"));
  // Both programs would start, so the single attempt expected below proves that the opener stops
  // at the first success. The association found is the one for application/msword although the
  // document is a .docx.
  lanceur->installes = {traitement, kLibreOffice};
  OuvrirWord(document);
  EXPECT_EQ(lanceur->tentatives, (QList<QStringList>{{traitement, QStringLiteral("--nouveau"), document}}));
}

TEST_F(BureautiqueTest, SansSuiteBureautiqueLeBureauOuvreLeDocumentSansMessage) {
  // With no association and nothing installed, the LibreOffice attempt fails and the desktop takes
  // the document.
  OuvrirWord(document);
  EXPECT_EQ(lanceur->tentatives, (QList<QStringList>{{kLibreOffice, QStringLiteral("--writer"), document},
                                                     {QStringLiteral("<bureau>"), document}}));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(BureautiqueTest, ChaqueProgrammeQuiNeDemarrePasLaissePlaceAuSuivant) {
  const QString tableur =
      Associer(QStringLiteral("application/vnd.ms-excel"), QStringLiteral("tableur"), QStringLiteral("<programme> %f"));
  struct Cas {
    QSet<QString> installes;
    QList<QStringList> tentatives;
  };
  // Each case has one program fewer that starts, so each list is the previous one plus the next
  // fallback.
  const Cas cas[] = {
      {{tableur}, {{tableur, document}}},
      {{kLibreOffice}, {{tableur, document}, {kLibreOffice, QStringLiteral("--calc"), document}}},
      {{}, {{tableur, document}, {kLibreOffice, QStringLiteral("--calc"), document}, {QStringLiteral("<bureau>"), document}}},
  };
  for (const Cas& c : cas) {
    lanceur->installes = c.installes;
    // The launcher serves all the cases; without this, the attempts of one would show in the next.
    lanceur->tentatives.clear();
    OuvrirExcel(document);
    EXPECT_EQ(lanceur->tentatives, c.tentatives);
  }
}

TEST_F(BureautiqueTest, ProgrammeAssocieAvecOuSansPoint) {
  const QString traitement =
      Associer(QStringLiteral("application/msword"), QStringLiteral("traitement"), QStringLiteral("<programme> %U"));
  EXPECT_EQ(ProgrammeAssocie(QStringLiteral("doc")), traitement);
  EXPECT_EQ(ProgrammeAssocie(QStringLiteral(".doc")), traitement);
  // A known type without an association and an extension that names no type give the same empty
  // answer.
  EXPECT_EQ(ProgrammeAssocie(QStringLiteral("xls")), QString());
  EXPECT_EQ(ProgrammeAssocie(QStringLiteral("extension-inconnue")), QString());
  // The lookup by extension must leave no file behind in the temporary folder.
  EXPECT_TRUE(QDir(Dossier(QStringLiteral("temp"))).isEmpty());
}

TEST_F(BureautiqueTest, UneApplicationDontLeProgrammeManqueNeComptePas) {
  // This Exec has no "<programme>" to replace, so the entry names a missing path even though
  // Associer still writes a script in bin.
  Associer(QStringLiteral("application/msword"), QStringLiteral("traitement"), QStringLiteral("/chemin/absent/traitement %U"));
  EXPECT_EQ(ProgrammeAssocie(QStringLiteral("doc")), QString());
  OuvrirWord(document);
  // The association is dropped before any start: the missing program is not even the first
  // attempt.
  EXPECT_EQ(lanceur->tentatives.first().first(), kLibreOffice);
}

TEST(ArgumentsExec, GuillemetsEchappementsEtCodes) {
  const QString doc = QStringLiteral("/tmp/Devis 1.doc");
  struct Cas {
    QString exec;
    QStringList arguments;
  };
  // Quotes keep blanks inside an argument, an empty pair gives an empty argument, "%%" gives "%",
  // and %i, %c and %k vanish. In the backslash case, the value's escapes turn four backslashes
  // into two and "\s" into a blank; the quotes then leave one backslash, and the blank makes x a
  // separate argument. An empty Exec yields nothing, not even the document.
  const Cas cas[] = {
      {QStringLiteral("libreoffice --writer %U"), {QStringLiteral("libreoffice"), QStringLiteral("--writer"), doc}},
      {QStringLiteral("ecrire %F --nouvelle-fenetre"), {QStringLiteral("ecrire"), doc, QStringLiteral("--nouvelle-fenetre")}},
      {QStringLiteral("ecrire --fichier=%f"), {QStringLiteral("ecrire"), QStringLiteral("--fichier=") + doc}},
      // No file field code: the document comes after the arguments.
      {QStringLiteral("ecrire -n"), {QStringLiteral("ecrire"), QStringLiteral("-n"), doc}},
      {QStringLiteral("ecrire %i %c %k %u"), {QStringLiteral("ecrire"), doc}},
      {QStringLiteral("\"/opt/Mon Traitement/bin/ecrire\" \"a \\\"b\\\"\" 100%% %f"),
       {QStringLiteral("/opt/Mon Traitement/bin/ecrire"), QStringLiteral("a \"b\""), QStringLiteral("100%"), doc}},
      {QStringLiteral("ecrire \"\" %f"), {QStringLiteral("ecrire"), QString(), doc}},
      {QStringLiteral("/usr/bin/flatpak run --branch=stable org.Traitement --writer @@u %U @@"),
       {QStringLiteral("/usr/bin/flatpak"), QStringLiteral("run"), QStringLiteral("--branch=stable"),
        QStringLiteral("org.Traitement"), QStringLiteral("--writer"), QStringLiteral("@@u"), doc, QStringLiteral("@@")}},
      // The string escapes of the entry's value come first: "\\\\" is one backslash inside quotes.
      {QStringLiteral("\"C:\\\\\\\\dossier\"\\sx"), {QStringLiteral("C:\\dossier"), QStringLiteral("x"), doc}},
      {QString(), {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(ArgumentsExec(c.exec, doc), c.arguments) << qPrintable(c.exec);
}
