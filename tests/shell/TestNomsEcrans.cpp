// The names each folder gives of its screens: every registered screen offers
// what its folder's header says, and reaching a name that a loaded screen
// does not offer is logged and answered as a failure.

#include "DemarrageTest.h"
#include "agenda/NomsAgenda.h"
#include "automation/NomsAutomation.h"
#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"
#include "sync/NomsSync.h"
#include "templates/NomsModeles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>
#include <span>

namespace {

// One line per folder's header of names.
const std::span<const Fenetres::Contrat> kContrats[] = {
    Ecrans::Contrats,       NomsShell::Contrats, NomsSocietes::Contrats, NomsAgenda::Contrats, NomsParametres::Contrats,
    NomsRapports::Contrats, NomsVentes::Contrats, NomsImport::Contrats, NomsMail::Contrats, NomsModeles::Contrats,
    NomsAutomation::Contrats, NomsSync::Contrats,
};

class NomsEcransTest : public DemarrageTest {
 protected:
  void SetUp() override {
    DemarrageTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
  }
};

// Every missing name is reported in one run.
TEST_F(NomsEcransTest, ChaqueEcranEnregistreOffreLesNomsDeSonDossier) {
  for (const auto& contrats : kContrats) {
    for (const Fenetres::Contrat& contrat : contrats) {
      const QString ecran = QString::fromUtf8(contrat.ecran);
      EXPECT_TRUE(Fenetres::EstEnregistree(ecran)) << contrat.ecran;
      const QWidget* fenetre = Fenetres::EstEnregistree(ecran) ? Fenetres::Charger(ecran) : nullptr;
      EXPECT_NE(fenetre, nullptr) << contrat.ecran;
      if (!fenetre) continue;
      for (const char* methode : contrat.methodes) EXPECT_TRUE(Fenetres::OffreMethode(fenetre, methode)) << contrat.ecran << '.' << methode;
      for (const char* propriete : contrat.proprietes)
        EXPECT_TRUE(Fenetres::OffrePropriete(fenetre, propriete)) << contrat.ecran << '.' << propriete;
      for (const char* boite : contrat.boites) EXPECT_TRUE(Fenetres::OffreBoite(fenetre, boite)) << contrat.ecran << '.' << boite;
      for (const char* tableau : contrat.tableaux) {
        const QByteArray premiere = QByteArray(tableau) + '0';
        EXPECT_TRUE(Fenetres::OffreBoite(fenetre, premiere.constData())) << contrat.ecran << '.' << premiere.constData();
        const QObject* boite = fenetre->findChild<QObject*>(QString::fromLatin1(premiere));
        for (const char* propriete : contrat.proprietesTableaux)
          EXPECT_TRUE(boite && Fenetres::OffrePropriete(boite, propriete)) << contrat.ecran << '.' << premiere.constData() << '.' << propriete;
      }
    }
  }
}

// A header of names read as text: each screen's namespace, its constants
// and what its lists hold.
struct EcranDuFichier {
  QString nom;
  QStringList constantes;
  QStringList listees;
};

QList<EcranDuFichier> LireEnTete(const QString& chemin, QStringList& contrats) {
  QFile fichier(chemin);
  EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << qPrintable(chemin);
  const QString texte = QString::fromUtf8(fichier.readAll());
  static const QRegularExpression kNamespace(QStringLiteral(R"(^namespace (\w+) \{$)"), QRegularExpression::MultilineOption);
  static const QRegularExpression kFin(QStringLiteral(R"(^\}  // namespace (\w+)$)"), QRegularExpression::MultilineOption);
  static const QRegularExpression kConstante(QStringLiteral(R"(inline constexpr char (\w+)\[\] = ")"));
  static const QRegularExpression kListe(QStringLiteral(R"(inline constexpr const char\* (Methodes|Proprietes|Boites|Tableaux|ProprietesTableaux)\[\] = \{([^}]*)\})"));
  static const QRegularExpression kContrats(QStringLiteral(R"(inline constexpr Fenetres::Contrat Contrats\[\] = \{([^}]*)\})"));
  static const QRegularExpression kMot(QStringLiteral(R"(\w+)"));
  QList<EcranDuFichier> ecrans;
  for (auto debut = kNamespace.globalMatch(texte); debut.hasNext();) {
    const QRegularExpressionMatch d = debut.next();
    const QString nom = d.captured(1);
    qsizetype fin = -1;
    for (auto f = kFin.globalMatch(texte, d.capturedEnd()); f.hasNext();) {
      const QRegularExpressionMatch m = f.next();
      if (m.captured(1) == nom) {
        fin = m.capturedStart();
        break;
      }
    }
    const QString corps = texte.mid(d.capturedEnd(), fin < 0 ? -1 : fin - d.capturedEnd());
    // A screen's namespace names the screen; the folder's own holds others.
    if (!corps.contains(QStringLiteral("inline constexpr char Nom[]")) || corps.contains(QRegularExpression(QStringLiteral(R"(^namespace \w+ \{$)"), QRegularExpression::MultilineOption)))
      continue;
    EcranDuFichier ecran{nom, {}, {}};
    for (auto c = kConstante.globalMatch(corps); c.hasNext();) {
      const QString constante = c.next().captured(1);
      if (constante != u"Nom") ecran.constantes << constante;
    }
    for (auto l = kListe.globalMatch(corps); l.hasNext();)
      for (auto mot = kMot.globalMatch(l.next().captured(2)); mot.hasNext();) ecran.listees << mot.next().captured(0);
    ecrans << ecran;
  }
  for (auto c = kContrats.globalMatch(texte); c.hasNext();)
    for (auto mot = kMot.globalMatch(c.next().captured(1)); mot.hasNext();) {
      const QString m = mot.next().captured(0);
      if (m != u"Contrat") contrats << m;
    }
  return ecrans;
}

// What the test above walks is every constant: each name of a header lies
// in one of its screen's lists, and each screen in its folder's list.
TEST_F(NomsEcransTest, ChaqueConstanteDesEnTetesEstDansUneListe) {
  const QString sources = QStringLiteral(BRENNIX_SOURCES);
  QStringList entetes{sources + QStringLiteral("/core/Ecrans.h")};
  for (const QString& dossier : QDir(sources).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QString& fichier : QDir(sources + u'/' + dossier).entryList({QStringLiteral("Noms*.h")}, QDir::Files))
      entetes << sources + u'/' + dossier + u'/' + fichier;
  EXPECT_EQ(entetes.size(), qsizetype(std::size(kContrats)));
  for (const QString& entete : entetes) {
    QStringList contrats;
    const QList<EcranDuFichier> ecrans = LireEnTete(entete, contrats);
    EXPECT_FALSE(ecrans.isEmpty()) << qPrintable(entete);
    for (const EcranDuFichier& ecran : ecrans) {
      EXPECT_TRUE(contrats.contains(ecran.nom)) << qPrintable(QFileInfo(entete).fileName() + u' ' + ecran.nom);
      for (const QString& constante : ecran.constantes)
        EXPECT_TRUE(ecran.listees.contains(constante))
            << qPrintable(QFileInfo(entete).fileName() + u' ' + ecran.nom + QStringLiteral("::") + constante);
    }
  }
}

TEST_F(NomsEcransTest, UneMethodeHeriteeEstTrouvee) {
  QWidget* principale = Fenetres::Charger(NomsShell::Principale::Nom);
  principale->show();
  EXPECT_TRUE(Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::Cacher));
  EXPECT_FALSE(principale->isVisible());
  EXPECT_TRUE(JournalErreurs().isEmpty()) << qPrintable(JournalErreurs());
}

TEST_F(NomsEcransTest, UnNomMalOrthographieEstJourneliseEtRefuse) {
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, "AfficherItme(int)", 3));
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem));
  EXPECT_FALSE(Fenetres::LirePropriete(NomsSocietes::FormProspect::Nom, "Numero").isValid());
  EXPECT_FALSE(Fenetres::EcrirePropriete(NomsSocietes::FormProspect::Nom, "Numero", 3));
  EXPECT_FALSE(BoitesEcrans::Ecrire(Fenetres::Instance(NomsSocietes::FormProspect::Nom), QStringLiteral("RaisonSocial"), QStringLiteral("x")));
  const QString journal = JournalErreurs();
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la méthode AfficherItme(int)"))) << qPrintable(journal);
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la méthode AfficherItem(int)")));
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la propriété Numero")));
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la boîte RaisonSocial")));
}

TEST_F(NomsEcransTest, UnEcranQuiNEstPasChargeNeFaitRienSansRienJourneliser) {
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitListe));
  EXPECT_FALSE(Fenetres::EcrirePropriete(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::Num, 3));
  EXPECT_TRUE(JournalErreurs().isEmpty());
}

}  // namespace
