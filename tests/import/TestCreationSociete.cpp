// Creation of a company from the assistant's manual panel, on a real
// database and the assistant's boxes.

#include "BaseTest.h"
#include "core/ContexteEcrans.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "import/AssistantCreation.h"
#include "import/CreationSociete.h"
#include "import/FormAssistImportSoc.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using CreationSociete::CodePays;

TEST(CreationSociete, LaRegleDuPays) {
  // A four-digit postcode needs a matching city: 1201 with Genève gives CH1201, but with "Grand
  // Genève" it stays 1201 without a country, so a city merely containing the name does not match.
  // Case and accents are ignored, as "zurich" shows, and 123 with Genève is too short to qualify.
  struct Cas {
    const char *cp, *ville, *cpFinal, *pays;
  } cas[] = {
      {"75011", "Paris", "75011", "FRANCE"},        {"1201", "Genève", "CH1201", "SUISSE"},
      {"1000", "Bruxelles", "BE1000", "BELGIQUE"},  {"1234", "Luxembourg", "LU1234", "LUXEMBOURG"},
      {"1003", "Lausanne", "1003", ""},             {"1000", "Paris", "1000", ""},
      {"8000", "zurich", "CH8000", "SUISSE"},       {"4000", "Liège", "BE4000", "BELGIQUE"},
      {"123", "Genève", "123", ""},                 {"1201", "Grand Genève", "1201", ""},
  };
  for (const Cas& c : cas) {
    const CodePays r = CreationSociete::RegleDuPays(QString::fromUtf8(c.cp), QString::fromUtf8(c.ville), QString::fromUtf8(c.ville));
    EXPECT_EQ(r.cp, QString::fromUtf8(c.cpFinal)) << c.cp << ' ' << c.ville;
    EXPECT_EQ(r.pays, QString::fromUtf8(c.pays)) << c.cp << ' ' << c.ville;
  }
}

namespace {

class CreationSocieteTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The fixed time makes the stored dates exact: the company row keeps the day at midnight, the
    // event row keeps 14:30.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    // TemoinProspect is declared further down; this compiles because member function bodies see
    // the complete class.
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] {
      auto* ecran = new TemoinProspect;
      return ecran;
    });
    assistant.reset(NouvelAssistantCreation());
  }
  void TearDown() override {
    // The assistant must go before the environment is taken down. Left to the unique_ptr, it would
    // live until the fixture's destructor, which runs after TearDown.
    assistant.reset();
    EnvironnementTest::TearDown();
  }
  // Tries a single-line box first, then a multi-line one. An unknown name records a failure
  // carrying that name and lets the test go on.
  void Definir(const char* nom, const QString& texte) {
    if (auto* boite = assistant->findChild<QLineEdit*>(QString::fromLatin1(nom))) boite->setText(texte);
    else if (auto* texteAction = assistant->findChild<QPlainTextEdit*>(QString::fromLatin1(nom))) texteAction->setPlainText(texte);
    else ADD_FAILURE() << nom;
  }
  // The name must belong to a QLineEdit of the assistant, since the result of findChild is used
  // directly.
  QString Boite(const char* nom) const { return assistant->findChild<QLineEdit*>(QString::fromLatin1(nom))->text(); }
  QString Resultat() const { return assistant->findChild<QLabel*>(QStringLiteral("Resultat"))->text(); }

  // Stand for the companies screen: its entry count and its tree rebuilds.
  class TemoinProspect : public QWidget {
   public:
    TemoinProspect() {
      auto* compte = new QLabel(QStringLiteral("12 sociétés"), this);
      compte->setObjectName(QStringLiteral("NbContacts"));
    }
  };
  std::unique_ptr<QWidget> assistant;
};

}  // namespace

TEST_F(CreationSocieteTest, UneSocieteSonContactEtSonEvenement) {
  // The pasted text first: its reading fills the boxes, which are then typed.
  Definir("TexteAction", QStringLiteral("Dupont & Fils\nGenève"));
  Definir("RaisonSociale", QStringLiteral("Dupont & Fils S.A."));
  Definir("Nom", QStringLiteral("dupont"));
  Definir("Prenom", QStringLiteral("jean-pierre"));
  Definir("CP", QStringLiteral("1201"));
  Definir("Ville", QStringLiteral("Genève"));
  Definir("Telephone", QStringLiteral("+33 (0)1 23 45 67 89"));
  Definir("CA", QStringLiteral("1 500 000"));
  Definir("Effectif", QStringLiteral("environ 50"));
  Definir("Email", QStringLiteral("jp@dupont.fr"));
  Definir("Categorie", QStringLiteral("CREATION MANUELLE"));
  CreerSocieteSaisie(*assistant);
  EXPECT_EQ(Resultat(), QStringLiteral("Création effectuée"));
  // The creation also rewrites the boxes: the surname goes to capitals and both halves of the
  // hyphenated first name get an initial capital.
  EXPECT_EQ(Boite("Nom"), QStringLiteral("DUPONT"));
  EXPECT_EQ(Boite("Prenom"), QStringLiteral("Jean-Pierre"));
  const QString num = Boite("NumSoc");
  // Signs become spaces and runs of spaces shrink, so "Dupont & Fils S.A." is stored as "DUPONT
  // FILS S A". The company's telephone is cut to 15 characters, trailing space included, while the
  // contact keeps the whole number. "1 500 000" is read as 1500000, "environ 50" as 0, and the
  // category CREATION MANUELLE is stored as SAISIE MANUELLE.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, RaisonSociale, Remarques, CP, Pays, Telephone, CA, Effectif, Categorie, NomContact, "
                                  "DateCreation, Fax FROM Societes")),
            QStringList({num + QStringLiteral("|DUPONT FILS S A|DUPONT FILS S A DUPONT JEAN PIERRE|CH1201|SUISSE|+33 (0)1 23 45 |"
                                              "1500000|0|SAISIE MANUELLE|Jean-Pierre DUPONT|2026-03-05 00:00:00|")}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, Prenom, Nom, Telephone, Email FROM Contacts")),
            QStringList({num + QStringLiteral("|Jean-Pierre|DUPONT|+33 (0)1 23 45 67 89|jp@dupont.fr")}));
  EXPECT_EQ(Contexte::Processus().contactCourant, Lignes(QStringLiteral("SELECT Num FROM Contacts")).first().toLongLong());
  // The event detail comes from the pasted text, not from the name typed later, and its line feed
  // is stored as CR LF.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Detail, DateEvenement, DateCreationEvt, Utilisateur FROM Evenements")),
            QStringList({QStringLiteral("Création société par saisie simplifiée :\r\nDupont & Fils\r\nGenève|2026-03-05 14:30:00|"
                                        "2026-03-05 14:30:00|System")}));
  // The typed name is compared with the stored key: a second one is made.
  CreerSocieteSaisie(*assistant);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Societes")), QStringList({QStringLiteral("2")}));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(CreationSocieteTest, LesCasDeLaCreation) {
  struct Cas {
    const char *raison, *nom, *prenom, *email, *ca;
    const char *stockee, *contact, *ca_stocke;
  } cas[] = {
      {"Société Générale d'Études et de Réalisations Industrielles SARL", "", "", "jean.dupont@sger.fr", "1,5 M€",
       "SOCIETE GENERALE D ETUDES ET DE REALISATIONS INDUS", "|JEAN DUPONT", "1.0"},
      {"Sans Contact", "", "", "", "12.5", "SANS CONTACT", nullptr, "12.5"},
      {"Sans Arobase", "", "", "pas-une-adresse", "", "SANS AROBASE", "|", "0.0"},
  };
  for (const Cas& c : cas) {
    // The same assistant serves all the cases, so the five boxes are set every time, even to
    // empty, or a value would leak from the previous case.
    Definir("RaisonSociale", QString::fromUtf8(c.raison));
    Definir("Nom", QString::fromUtf8(c.nom));
    Definir("Prenom", QString::fromUtf8(c.prenom));
    Definir("Email", QString::fromUtf8(c.email));
    Definir("CA", QString::fromUtf8(c.ca));
    CreerSocieteSaisie(*assistant);
    const QString num = Boite("NumSoc");
    // The first name is cut at 50 characters, ending in "INDUS". "1,5 M€" gives 1.0 because the
    // reading stops at the comma, whereas "12.5" keeps its decimal. NomContact stays empty even
    // when the address named the contact.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale, NomContact, printf('%.1f', CA) FROM Societes WHERE Num = ") + num),
              QStringList({QString::fromUtf8(c.stockee) + QStringLiteral("||") + QString::fromUtf8(c.ca_stocke)}))
        << c.raison;
    const QStringList contacts = Lignes(QStringLiteral("SELECT Prenom, Nom FROM Contacts WHERE NumSoc = ") + num);
    EXPECT_EQ(contacts, c.contact ? QStringList({QString::fromUtf8(c.contact)}) : QStringList()) << c.raison;
    EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ") + num), QStringList({QStringLiteral("1")}));
  }
}

TEST_F(CreationSocieteTest, UnDoublonHorsDuNavigateurEstRefuse) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville) VALUES ('DUPONT', '')")));
  Definir("RaisonSociale", QStringLiteral("dupont"));
  // A recognisable number: finding 77 again afterwards proves that the refusal left the box alone.
  Definir("NumSoc", QStringLiteral("77"));
  CreerSocieteSaisie(*assistant);
  EXPECT_EQ(reponses->Textes(), QStringList({QStringLiteral("Une société du même nopm existe déjà dans la base.")}));
  EXPECT_EQ(Boite("NumSoc"), QStringLiteral("77"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Societes")), QStringList({QStringLiteral("1")}));
}

TEST_F(CreationSocieteTest, DepuisLeNavigateurLaSocieteExistanteEstCompletee) {
  // The row mixes the states that matter: empty strings in Ville and Telephone, a filled CP and a
  // NULL Adresse1.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville, CP, Adresse1, Telephone) "
                                            "VALUES ('DUPONT', '', '69001', NULL, '')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (5, 'X', 'connu@dupont.fr')")));
  // Screen "4" is the browser; with it, a company of the same name is completed instead of
  // refused.
  Principale::EcranEnCours = QStringLiteral("4");
  Definir("RaisonSociale", QStringLiteral("Dupont"));
  Definir("Ville", QStringLiteral("Lyon"));
  Definir("CP", QStringLiteral("69002"));
  Definir("Adresse1", QStringLiteral("1 rue de la Paix"));
  Definir("Telephone", QStringLiteral("04 00 00 00 00"));
  Definir("Email", QStringLiteral("connu@dupont.fr"));
  CreerSocieteSaisie(*assistant);
  EXPECT_EQ(Resultat(), QStringLiteral("Mise à jour effectuée."));
  EXPECT_EQ(Boite("NumSoc"), Lignes(QStringLiteral("SELECT Num FROM Societes")).first());
  // The typed 69002 does not replace 69001, and the typed street is not written over the NULL,
  // which Lignes shows as an empty field.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Ville, CP, Adresse1, Telephone FROM Societes")),
            QStringList({QStringLiteral("Lyon|69001||04 00 00 00 00")}))
      << "only the empty columns are filled, NULL stays";
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Contacts")), QStringList({QStringLiteral("1")})) << "known address";
  Definir("Email", QStringLiteral("nouveau@dupont.fr"));
  CreerSocieteSaisie(*assistant);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Contacts")), QStringList({QStringLiteral("2")}));
  // Completing a company logs no event, unlike creating one.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Evenements")), QStringList({QStringLiteral("0")}));
  // A new company from the browser takes the capture category.
  Definir("RaisonSociale", QStringLiteral("Martin"));
  CreerSocieteSaisie(*assistant);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Categorie FROM Societes WHERE RaisonSociale = 'MARTIN'")),
            QStringList({QStringLiteral("CAPTURE INTERNET")}));
}
