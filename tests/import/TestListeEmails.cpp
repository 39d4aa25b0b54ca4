// Contacts from a pasted list of addresses: the name rule, the cleaning of
// the paste, and whole runs on a real database and the assistant's boxes.

#include "BaseTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "import/AssistantListeEmails.h"
#include "import/FormAssistImportSoc.h"
#include "import/ListeEmails.h"
#include "platform/Environnement.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using ListeEmails::Noms;

// A dot or an underscore ends the first name, and what follows is the last name, further dots
// becoming spaces; a hyphen stays inside the first name. Without a separator, leading letters may
// be taken as initials, written with a dot: jdupont gives J. and Dupont, jpdupont gives JP. and
// Dupont. The rule looks at letters, not at meaning, so dsi becomes D. Si, while brice and rh stay
// whole, in capitals, as a last name. An empty part gives two empty names.
TEST(ListeEmails, LesNomsDevinesDeLaPartieAvantLArobase) {
  struct Cas {
    const char* partie;
    const char* prenom;
    const char* nom;
  } cas[] = {
      {"jean.dupont", "Jean", "Dupont"},   {"jean-pierre.martin", "Jean-Pierre", "Martin"},
      {"jean.paul.dupont", "Jean", "Paul Dupont"}, {"jean_dupont", "Jean", "Dupont"},
      {"jpdupont", "JP.", "Dupont"},       {"jdupont", "J.", "Dupont"},
      {"jmartin", "J.", "Martin"},         {"brice", "", "BRICE"},
      {"contact", "", "CONTACT"},          {"info", "", "INFO"},
      {"dsi", "D.", "Si"},                 {"sncf", "S.", "Ncf"},
      {"rh", "", "RH"},                    {"j", "", "J"},
      {"a", "", "A"},                      {"", "", ""},
      {"Dupont", "", "DUPONT"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ListeEmails::NomsDepuisPartie(QString::fromUtf8(c.partie)),
              (Noms{QString::fromUtf8(c.prenom), QString::fromUtf8(c.nom)}))
        << c.partie;
}

TEST(ListeEmails, LeCollageDevientUnMotParLigne) {
  // A quoted name is cut at its space like the rest, so Jean and Dupont stay as words of their
  // own. Nettoyer() does not pick out the addresses; the integration passes over words without an
  // at sign.
  const QString propre = ListeEmails::Nettoyer(QStringLiteral("\"Jean Dupont\" <jean@acme.fr>; 'Marie' <marie@acme.fr>"));
  EXPECT_FALSE(propre.contains(u' '));
  EXPECT_EQ(propre.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
            QStringList({QStringLiteral("Jean"), QStringLiteral("Dupont"), QStringLiteral("jean@acme.fr"), QStringLiteral("Marie"),
                         QStringLiteral("marie@acme.fr")}));
  // A tab is no separator: two addresses joined by one stay a single word, and the integration
  // then counts them as one contact.
  EXPECT_EQ(ListeEmails::Nettoyer(QStringLiteral("a@b.fr\tc@d.fr")), QStringLiteral("a@b.fr\tc@d.fr")) << "a tab joins";
  // What a Linux box gives: LF alone, which the list is not split at until
  // it becomes CR LF.
  EXPECT_EQ(ListeEmails::AvecCRLF(QStringLiteral("a@b.fr\nc@d.fr\r\ne@f.fr")), QStringLiteral("a@b.fr\r\nc@d.fr\r\ne@f.fr"));
  // An existing CR LF goes through the cleaning as one break, without an empty line between the
  // two addresses.
  EXPECT_EQ(ListeEmails::Nettoyer(ListeEmails::AvecCRLF(QStringLiteral("a@b.fr\nc@d.fr"))), QStringLiteral("a@b.fr\r\nc@d.fr"));
}

namespace {

// Whole runs on BaseTest's database with the clock and the user name fixed, so that the stored
// dates and the event text can be compared literally.
class ListeEmailsTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The time of day matters: DateCreation and DateEvenement are expected at midnight,
    // DateCreationEvt with its 14:30.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("amélie"));
  }
  // The tests write one address per line with a bare LF, and the list is split at CR LF, hence the
  // conversion before the call.
  ListeEmails::Resultat Integrer(const QString& texte, const QString& categorie = QString()) {
    return ListeEmails::Integrer(*base, ListeEmails::AvecCRLF(texte), categorie, QStringLiteral("amélie"));
  }
};

}  // namespace

// The company comes from the domain and the contacts from the part before the at sign, so two
// addresses of one domain give one company and two contacts.
TEST_F(ListeEmailsTest, DeuxDestinatairesDUnNouveauDomaine) {
  const auto r = Integrer(QStringLiteral("\"Jean Dupont\" <jean.dupont@acme-industrie.fr>; \"Marie Curie\" <m.curie@acme-industrie.fr>"),
                          QStringLiteral("prospects salon"));
  EXPECT_EQ(r.compte, 2);
  EXPECT_EQ(r.message, QStringLiteral("traitement terminé  2 Contacts intégrés"));
  EXPECT_EQ(r.categorie, QStringLiteral("PROSPECTS SALON"));
  // The name drops the domain's ending and turns the hyphen into a space. NomContact is the first
  // address's part before the at sign, not split into names, with its first letter raised:
  // Jean.dupont.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale, NomContact, Email, SiteWeb, Categorie, DateCreation, DateClient, Effectif, "
                                  "Telephone FROM Societes")),
            QStringList({QStringLiteral("ACME INDUSTRIE|Jean.dupont|jean.dupont@acme-industrie.fr|www.acme-industrie.fr|"
                                        "PROSPECTS SALON|2026-03-05 00:00:00|1899-12-30 00:00:00|0|")}));
  // The M of m.curie has no dot, unlike the J. guessed from jdupont: here the address itself
  // separates the two names.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Prenom, Nom, Email, Fonction FROM Contacts ORDER BY Num")),
            QStringList({QStringLiteral("Jean|Dupont|jean.dupont@acme-industrie.fr|"), QStringLiteral("M|Curie|m.curie@acme-industrie.fr|")}));
  // One event for two contacts: it goes with the creation of the company, and the second address
  // joins a company that already exists. The event's user is Reprise; the real user is named at
  // the end of the text.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements")),
            QStringList({QStringLiteral("2026-03-05 00:00:00|2026-03-05 14:30:00|Reprise|"
                                        "Création du contact par copier/coller d'une liste. (amélie)")}));
}

TEST_F(ListeEmailsTest, LesCasParticuliersDesAdresses) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (1, 'X', 'Deja@Connu.fr')")));
  const auto r = Integrer(QStringLiteral("marie.durand@gmail.com\n"
                                         "info@mail.acme.co.uk\n"
                                         "deja@connu.fr\n"
                                         "info@mail.acme.co.uk\n"
                                         "@vide.fr\n"
                                         "Dupont|p.dupont@dupont.fr\n"
                                         "a@b\n"
                                         "x.y@host\n"
                                         "un@tab.fr\tdeux@tab.fr\n"
                                         "sans arobase"));
  // Ten lines less three: the address already known, the repeated one and the line without an at
  // sign. The count is not the number of contact rows: @vide.fr counts for its company but adds no
  // contact, which leaves six.
  EXPECT_EQ(r.compte, 7);
  // A domain with a dot names the company without its last label, dots turned into spaces, and
  // gives the site: mail.acme.co.uk becomes MAIL ACME CO. For gmail.com, or a domain without a dot
  // such as host, the name comes from the part before the at sign and the site stays empty. In the
  // line with a tab, everything after the first at sign is taken as the domain.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale, SiteWeb FROM Societes ORDER BY Num")),
            QStringList({QStringLiteral("MARIE DURAND|"), QStringLiteral("MAIL ACME CO|www.mail.acme.co.uk"), QStringLiteral("VIDE|www.vide.fr"),
                         QStringLiteral("DUPONT|www.dupont.fr"), QStringLiteral("A|"), QStringLiteral("X Y|"),
                         QStringLiteral("TAB FR DEUX TAB|www.tab.fr\tdeux@tab.fr")}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Prenom, Nom FROM Contacts WHERE Num > 1 ORDER BY Num")),
            QStringList({QStringLiteral("Marie|Durand"), QStringLiteral("|INFO"), QStringLiteral("|DUPONT"), QStringLiteral("|A"),
                         QStringLiteral("X|Y"), QStringLiteral("|UN")}))
      << "no contact for the empty name part, none twice for a repeated address";
  // One event for each of the seven companies created, including the one without a contact.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Evenements")), QStringList({QStringLiteral("7")}));
  // The empty name part gave its company no contact: pasted again, it joins
  // that company as a contact without names.
  EXPECT_EQ(Integrer(QStringLiteral("@vide.fr")).compte, 1);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Prenom, Nom FROM Contacts WHERE Email = '@vide.fr'")), QStringList({QStringLiteral("|")}));
  EXPECT_EQ(Integrer(QStringLiteral("@vide.fr")).compte, 0) << "now held by a contact";
}

TEST_F(ListeEmailsTest, LeMessageDeTailleApres64000Caracteres) {
  const QString adresse = QStringLiteral("jean@acme.fr ");
  QString texte = adresse;
  // The address and its space take 13 characters, so 63987 spaces fill the text up to the limit
  // exactly; 64000 is still accepted.
  texte += QString(ListeEmails::kTailleMax - texte.size(), u' ');
  ASSERT_EQ(texte.size(), 64000);
  EXPECT_EQ(ListeEmails::Integrer(*base, texte, QString(), QString()).message, QStringLiteral("traitement terminé  1 Contacts intégrés"));
  const auto long64001 = ListeEmails::Integrer(*base, texte + u' ', QString(), QString());
  EXPECT_TRUE(long64001.tropLong);
  EXPECT_TRUE(long64001.message.startsWith(QStringLiteral("traitement terminé  0 Contacts intégrés MAIS toute la page")));
  // A text without an address is not an error: the plain message with 0.
  EXPECT_EQ(ListeEmails::Integrer(*base, QStringLiteral("rien ici"), QString(), QString()).message,
            QStringLiteral("traitement terminé  0 Contacts intégrés"));
}

TEST_F(ListeEmailsTest, LAssistantLitSaBoiteEtAfficheLeCompte) {
  std::unique_ptr<QWidget> assistant(NouvelAssistantCreation());
  auto* receptacle = assistant->findChild<QPlainTextEdit*>(QStringLiteral("Receptacle"));
  ASSERT_TRUE(receptacle);
  // With the box still empty the run ends on a message, which the scripted answers record.
  IntegrerListeEmails(*assistant);
  EXPECT_EQ(reponses->Textes(), QStringList({ListeEmails::kReceptacleVide}));
  // Opening for writing creates the file, so that its absence after the run proves a deletion. It
  // is closed first, as some platforms refuse to delete an open file.
  QFile cache(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));
  ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
  cache.close();
  // Three addresses pasted as a Linux box gives them: LF alone.
  receptacle->setPlainText(QStringLiteral("jean@alpha.fr\nmarc@beta.fr\nluc@gamma.fr"));
  assistant->findChild<QLineEdit*>(QStringLiteral("Categorie"))->setText(QStringLiteral("salon d'automne"));
  IntegrerListeEmails(*assistant);
  EXPECT_EQ(assistant->findChild<QLabel*>(QStringLiteral("Resultat"))->text(), QStringLiteral("traitement terminé  3 Contacts intégrés"));
  EXPECT_EQ(assistant->findChild<QLabel*>(QStringLiteral("Info"))->text(), QStringLiteral("Traitement terminé"));
  // The category comes back to the box as it was stored: in capitals, the apostrophe replaced by a
  // space.
  EXPECT_EQ(assistant->findChild<QLineEdit*>(QStringLiteral("Categorie"))->text(), QStringLiteral("SALON D AUTOMNE"));
  // The box keeps the address treated last.
  EXPECT_EQ(assistant->findChild<QLineEdit*>(QStringLiteral("Email"))->text(), QStringLiteral("luc@gamma.fr"));
  EXPECT_TRUE(receptacle->toPlainText().isEmpty());
  EXPECT_FALSE(cache.exists());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Contacts")), QStringList({QStringLiteral("3")}));
}
