// The company-register look-up from the company tree, against a local web
// site standing for the register: the search's nodes, the refused links, the
// legal details handed to the assistant, the register that does not answer,
// and a slow register that leaves the window answering.

#include "ArbreTest.h"
#include "PairHttp.h"
#include "core/Arbres.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "import/NomsImport.h"
#include "import/RechercheRegistre.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QTimer>

namespace {

constexpr qint64 kGris = 128 | 128 << 8 | 128 << 16;

QString Assistant() { return QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom); }

}  // namespace

class RechercheRegistreTest : public ArbreTest {
 protected:
  void SetUp() override {
    ArbreTest::SetUp();
    site = std::make_unique<PairHttp>(PairHttp::Pages(), Racine() + QStringLiteral("/journal.txt"));
    ASSERT_TRUE(site->Demarre()) << site->Erreur().toStdString();
    Principale::Public.DefinirTexte(QStringLiteral("AdresseRegistre"), site->Adresse());
  }
  void TearDown() override {
    // A look-up still running at the end of a test would answer in the next.
    AttendreQue([] { return !RechercheRegistre::Commune().EnCours(); });
    Fenetres::Decharger(Assistant());
    site.reset();
    ArbreTest::TearDown();
  }

  // The tree of a search without local match, then a click on its launch
  // node, and the register's answer waited for.
  void Rechercher(const QString& texte) {
    ecran->Recherche()->setText(texte);
    ecran->InitListe();
    ASSERT_TRUE(Noeud(QStringLiteral("rech"))) << texte.toStdString();
    Clic(QStringLiteral("rech"));
    ASSERT_TRUE(AttendreQue([] { return !RechercheRegistre::Commune().EnCours(); }));
  }

  // The nodes under "Internet": key|text.
  QStringList SousInternet() const {
    QStringList lignes;
    const QTreeWidgetItem* internet = Noeud(QStringLiteral("Internet"));
    for (int i = 0; internet && i < internet->childCount(); ++i)
      lignes << Arbres::Cle(*internet->child(i)) + u'|' + internet->child(i)->text(0);
    return lignes;
  }

  // The assistant's paste box, whose lines the box itself gives back with LF:
  // read here with the CR LF the look-up wrote.
  std::string TexteAssistant() const {
    QString texte = BoitesEcrans::Lire(Fenetres::Instance(Assistant()), QString::fromLatin1(NomsImport::FormAssistImportSoc::TexteAction));
    if (!texte.contains(u'\r')) texte.replace(u'\n', QStringLiteral("\r\n"));
    return texte.toStdString();
  }

  std::unique_ptr<PairHttp> site;
};

TEST_F(RechercheRegistreTest, LaRechercheMontreLesResultatsSousInternet) {
  struct Cas {
    const char* recherche;
    QString chemin;  // what the register is asked
    QStringList noeuds;
    QStringList messages;
  };
  const QString rech = QStringLiteral("rech|Lancer la recherche...");
  QStringList douze;
  for (int i = 1; i <= 12; ++i)
    douze << QStringLiteral("i%1|SOCIETE %2").arg(i - 1).arg(i, 2, 10, QChar(u'0'))
          << QStringLiteral("j%1|Ville %2  - Activité %2").arg(i - 1).arg(i, 2, 10, QChar(u'0'));
  const Cas cas[] = {
      // No result table: nothing added, the launch node stays.
      {"Société Générale", "/cgi-bin/mainsrch?champ=societe%20generale", {rech}, {}},
      // A table without result: the search ran.
      {"Vide", "/cgi-bin/mainsrch?champ=vide", {}, {}},
      {"ACME",
       "/cgi-bin/mainsrch?champ=acme",
       {"i0|ACME SARL", "j0|Lyon  - Commerce de gros", "i1|L'ÉCOLE « DU BOIS »", "j1|Paris  Formation d'adultes"},
       {}},
      // Twelve results, every one listed.
      {"Douze", "/cgi-bin/mainsrch?champ=douze", douze, {}},
      // Links to another host, a script, another scheme: not listed.
      {"Liens", "/cgi-bin/mainsrch?champ=liens", {"i0|RELATIF SA", "j0|Dijon  - Relatif"}, {}},
      // The register has no such page (404).
      {"Absent", "/cgi-bin/mainsrch?champ=absent", {rech}, {RechercheRegistre::kSansReponse}},
  };
  for (const Cas& c : cas) {
    reponses = RepondeurScripte::Installer();
    const qsizetype avant = site->Chemins().size();
    Rechercher(QString::fromUtf8(c.recherche));
    EXPECT_EQ(site->Chemins().mid(avant), QStringList{c.chemin}) << c.recherche;
    EXPECT_EQ(SousInternet(), c.noeuds) << c.recherche;
    EXPECT_EQ(reponses->Textes(), c.messages) << c.recherche;
    if (const QTreeWidgetItem* nom = Noeud(QStringLiteral("i0"))) {
      EXPECT_EQ(Arbres::Image(*nom), 2) << c.recherche;
      EXPECT_LT(Arbres::CouleurTexte(*nom), 0) << c.recherche;
      EXPECT_EQ(Couleur(QStringLiteral("j0")), kGris) << c.recherche;
    }
    EXPECT_NE(ecran->Liste()->cursor().shape(), Qt::WaitCursor) << c.recherche;
  }
}

TEST_F(RechercheRegistreTest, UnClicSurUnNomDonneSesRenseignementsALAssistant) {
  Rechercher(QStringLiteral("ACME"));
  ASSERT_TRUE(Noeud(QStringLiteral("i0")));
  const qsizetype avant = site->Chemins().size();

  // The grey detail line does nothing.
  Clic(QStringLiteral("j0"));
  EXPECT_FALSE(RechercheRegistre::Commune().EnCours());
  EXPECT_FALSE(Fenetres::EstChargee(Assistant()));

  Clic(QStringLiteral("i0"));
  ASSERT_TRUE(AttendreQue([] { return !RechercheRegistre::Commune().EnCours(); }));
  EXPECT_EQ(site->Chemins().mid(avant), QStringList{QStringLiteral("/x/acme-123.html")});
  ASSERT_TRUE(Fenetres::EstChargee(Assistant()));
  EXPECT_TRUE(Fenetres::Instance(Assistant())->isVisible());
  const auto* source = Fenetres::Instance(Assistant())->findChild<QAbstractButton*>(QStringLiteral("SourceCV_1"));
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->isChecked());
  // The title, then each label and its value; "PDG" and the label after the
  // block are not taken. The HTML reading collapses the page's blanks, so
  // "Forme  juridique" is a label too.
  EXPECT_EQ(TexteAssistant(),
            "ACME SARL\r\nActivité\r\nCommerce de gros d'outillage\r\nCatégorie\r\nPME\r\nSiège social\r\n"
            "12 rue de l'Industrie 69003 Lyon\r\nForme juridique\r\nSARL\r\nForme juridique\r\nperdu\r\n"
            "SIRET\r\n12345678900012\r\nGérant\r\nZoé D'Arcy\r\n");

  // The second result, whose name carries accents, apostrophe and « ».
  Clic(QStringLiteral("i1"));
  ASSERT_TRUE(AttendreQue([] { return !RechercheRegistre::Commune().EnCours(); }));
  EXPECT_EQ(TexteAssistant(), "L'ÉCOLE « DU BOIS »\r\nActivité\r\nFormation d'adultes « continue »\r\n");
}

TEST_F(RechercheRegistreTest, LesLiensSontCeuxDuRegistreEtLesPagesLuesDansLeurJeuDeCaracteres) {
  // The only link kept is the relative one, resolved against the register.
  Rechercher(QStringLiteral("Liens"));
  Clic(QStringLiteral("i0"));
  ASSERT_TRUE(AttendreQue([] { return !RechercheRegistre::Commune().EnCours(); }));
  EXPECT_EQ(site->Chemins(), (QStringList{"/cgi-bin/mainsrch?champ=liens", "/x/relatif-7.html"}));
  EXPECT_EQ(TexteAssistant(), "RELATIF SA\r\nCatégorie\r\nETI\r\n");

  // A company page sent as ISO-8859-1.
  Rechercher(QStringLiteral("Café"));
  ASSERT_EQ(SousInternet(), (QStringList{"i0|CAFÉ « CHEZ ANDRÉ »", "j0|Rennes  - Débit de boissons"}));
  Clic(QStringLiteral("i0"));
  ASSERT_TRUE(AttendreQue([] { return !RechercheRegistre::Commune().EnCours(); }));
  EXPECT_EQ(TexteAssistant(), "CAFÉ « CHEZ ANDRÉ »\r\nActivité\r\nCafé « chez André »\r\n");
}

TEST_F(RechercheRegistreTest, UnRegistreFermeLeDitEtGardeLaRecherche) {
  QTcpServer ferme;
  ASSERT_TRUE(ferme.listen(QHostAddress::LocalHost));
  const quint16 port = ferme.serverPort();
  ferme.close();
  Principale::Public.DefinirTexte(QStringLiteral("AdresseRegistre"), QStringLiteral("http://127.0.0.1:%1").arg(port));
  Rechercher(QStringLiteral("ACME"));
  EXPECT_EQ(reponses->Textes(), QStringList{RechercheRegistre::kSansReponse});
  EXPECT_EQ(SousInternet(), QStringList{QStringLiteral("rech|Lancer la recherche...")});
  EXPECT_FALSE(Fenetres::EstChargee(Assistant()));
}

TEST_F(RechercheRegistreTest, PendantUneReponseLenteLaFenetreRepondEtUnSecondClicNeLanceRien) {
  ecran->Recherche()->setText(QStringLiteral("Lent"));
  ecran->InitListe();
  int battements = 0;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&battements] { ++battements; });
  minuterie.start(20);
  Clic(QStringLiteral("rech"));
  ASSERT_TRUE(RechercheRegistre::Commune().EnCours());
  EXPECT_EQ(ecran->Liste()->cursor().shape(), Qt::WaitCursor);
  // The events run while the register takes its time; a second click
  // meanwhile asks nothing.
  ASSERT_TRUE(AttendreQue([this] { return site->Chemins().size() == 1; }));
  Clic(QStringLiteral("rech"));
  ASSERT_TRUE(AttendreQue([&battements] { return battements >= 3; }));
  EXPECT_TRUE(RechercheRegistre::Commune().EnCours());
  EXPECT_EQ(SousInternet(), QStringList{QStringLiteral("rech|Lancer la recherche...")});

  ASSERT_TRUE(AttendreQue([] { return !RechercheRegistre::Commune().EnCours(); }));
  EXPECT_EQ(site->Chemins(), QStringList{QStringLiteral("/cgi-bin/mainsrch?champ=lent")});
  EXPECT_EQ(SousInternet().value(0), QStringLiteral("i0|ACME SARL"));
  EXPECT_NE(ecran->Liste()->cursor().shape(), Qt::WaitCursor);
}

TEST(RechercheRegistre, LesLiensQuiQuittentLeRegistreSontRefuses) {
  const QUrl base(QStringLiteral("https://registre.exemple.fr"));
  struct Cas {
    const char* lien;
    const char* attendu;  // "" refused
  } cas[] = {
      {"/x/acme-123.html", "https://registre.exemple.fr/x/acme-123.html"},
      {"x/a.html?id=1&b=2", "https://registre.exemple.fr/x/a.html?id=1&b=2"},
      {"https://REGISTRE.exemple.fr/y.html", "https://registre.exemple.fr/y.html"},
      {"http://registre.exemple.fr/y.html", ""},
      {"https://registre.exemple.fr:8443/y.html", ""},
      {"https://autre.exemple.fr/y.html", ""},
      {"//autre.exemple.fr/y.html", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"data:text/html,x", ""},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RechercheRegistre::LienDuRegistre(base, QString::fromUtf8(c.lien)).toString().toStdString(), c.attendu)
        << c.lien;
}

TEST(RechercheRegistre, LesPagesSontLuesDansLeurJeuDeCaracteres) {
  const QByteArray utf8 = QStringLiteral("Café « André »").toUtf8();
  const QByteArray latin1 = QStringLiteral("Café « André »").toLatin1();
  struct Cas {
    const char* nom;
    QByteArray octets;
    QByteArray type;
  } cas[] = {
      {"utf-8 annoncé", utf8, "text/html; charset=utf-8"},
      {"latin-1 annoncé", latin1, "text/html; charset=ISO-8859-1"},
      {"latin-1 entre guillemets", latin1, "text/html; charset=\"iso-8859-1\""},
      {"utf-8 sans jeu annoncé", utf8, "text/html"},
      {"windows-1252 sans jeu annoncé", latin1, ""},
      {"jeu inconnu, utf-8", utf8, "text/html; charset=x-inconnu"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RechercheRegistre::Decoder(c.octets, c.type).toStdString(), "Café « André »") << c.nom;
}

TEST(RechercheRegistre, LAdresseEtLeDelaiDuRegistre) {
  Principale::s_etat = EtatPrincipale{};
  EXPECT_TRUE(RechercheRegistre::Base().startsWith(QStringLiteral("https://")));
  EXPECT_EQ(RechercheRegistre::DelaiMs(), 60000);
  struct Cas {
    const char* reglage;
    const char* base;
  } cas[] = {
      {"registre.exemple.fr/", "https://registre.exemple.fr"},
      {" http://127.0.0.1:8080// ", "http://127.0.0.1:8080"},
  };
  for (const Cas& c : cas) {
    Principale::Public.DefinirTexte(QStringLiteral("AdresseRegistre"), QString::fromUtf8(c.reglage));
    EXPECT_EQ(RechercheRegistre::Base().toStdString(), c.base) << c.reglage;
  }
  for (const auto& [reglage, ms] : {std::pair{"5", 5000}, {"", 60000}, {"-3", 60000}, {"abc", 60000}}) {
    Principale::Public.DefinirTexte(QStringLiteral("DelaiRequeteWeb"), QString::fromUtf8(reglage));
    EXPECT_EQ(RechercheRegistre::DelaiMs(), ms) << reglage;
  }
  Principale::s_etat = EtatPrincipale{};
}
