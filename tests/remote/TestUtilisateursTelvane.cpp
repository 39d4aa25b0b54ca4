// Users, addresses, rights and shared settings as Telvane reads them from
// the Utilisateurs table of a real database.

#include "TelvaneTest.h"
#include "remote/ModFonctionnel.h"
#include "remote/ModSysteme.h"

#include <memory>

namespace {

using remote::FormRemote;

// Tests write their rows through base, then call remote functions that take no connection; the
// folder set on the FormRemote singleton is what ties both to the same database. That singleton
// also holds the lists, labels and BaseOK that the tests set and read back.
class UtilisateursTelvane : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    // The folder has to be set before OuvrirBase, which takes no path of its own.
    FormRemote::Instance().DefinirChemin(DossierAvecBase(QStringLiteral("base")));
    base = remote::OuvrirBase();
    ASSERT_TRUE(base);
  }
  // Rights and settings are QVariant so that a row can carry an invalid QVariant() as well as
  // text. A failed ASSERT_TRUE here leaves only this helper: the test is marked as failed but runs
  // on.
  void Ajouter(const QString& poste, const QString& login, const QVariant& droits, const QVariant& parametres,
               const QString& userName = QStringLiteral("jdupont")) {
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, Parametres) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {userName, poste, login, droits, parametres}));
  }
  std::shared_ptr<Base> base;
};

// Eleven characters: six flags, the sixth ("Export des données") at 11.
const QString kDroitsReserves = QStringLiteral("1;1;1;1;1;1;0");
// The eleventh character, index 10, is the sixth flag, here 0. Its neighbours at indexes 8 and 12
// are both 1, so a reading that is one flag off would grant the right and be noticed.
const QString kDroitsSansReserve = QStringLiteral("1;1;1;1;1;0;1;1;1");

TEST_F(UtilisateursTelvane, LaListeSuitLesLignesEtLitLesAdressesJusquALaFinDuTexte) {
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("Jean Dupont"), kDroitsReserves,
          QStringLiteral("Theme=2\r\nMonEmail=  jean.dupont@exemple.fr \r\nZoom=100\r\n"));
  // A second row for the same login, with another address and no line break after it: the value
  // has to be read up to the end of the text.
  Ajouter(QStringLiteral("POSTE-2"), QStringLiteral("Jean Dupont"), kDroitsSansReserve,
          QStringLiteral("MonEmail=jd@portable.fr"));
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("Zoé L'Hôte"), QVariant(), QStringLiteral("Theme=1\r\n"));
  // An address without @: the raw list still shows it, but EmailUtilisateur must answer with an
  // empty text.
  Ajouter(QStringLiteral("POSTE-3"), QStringLiteral("Marc"), QString(), QStringLiteral("MonEmail=marc.exemple.fr"));
  Ajouter(QStringLiteral("POSTE-4"), QStringLiteral("Vide"), QString(), QVariant());
  // The Systeme row holds shared settings; its login must not appear among the users expected
  // below.
  Ajouter(QString(), QStringLiteral("Partagés"), QString(),
          QStringLiteral("LibelleFree0=Secteur\r\nEmailSociete=contact@firme.fr"), QStringLiteral("Systeme"));

  remote::ChargerUtilisateurs();
  // The second call checks that the lists are rebuilt rather than extended: five entries, not ten.
  remote::ChargerUtilisateurs();
  FormRemote& etat = FormRemote::Instance();
  EXPECT_EQ(etat.ListeUtil, (QStringList{QStringLiteral("Jean Dupont"), QStringLiteral("Jean Dupont"),
                                          QStringLiteral("Zoé L'Hôte"), QStringLiteral("Marc"),
                                          QStringLiteral("Vide")}));
  // Entry i belongs to entry i of ListeUtil, so a user without an address still takes a place, as
  // an empty text. The blanks around the first address are kept here; EmailUtilisateur removes
  // them.
  EXPECT_EQ(etat.ListeEmails, (QStringList{QStringLiteral("  jean.dupont@exemple.fr "),
                                            QStringLiteral("jd@portable.fr"), QString(),
                                            QStringLiteral("marc.exemple.fr"), QString()}));

  struct Cas {
    const char* login;
    const char* adresse;
  };
  // With two rows for one login, the address of the first is expected. Case is ignored, but the
  // dash form finds nothing, unlike in UtilisateurAutorise, tested below.
  const Cas cas[] = {
      {"Jean Dupont", "jean.dupont@exemple.fr"},
      {"jean dupont", "jean.dupont@exemple.fr"},
      {"Jean-Dupont", ""},
      {"Zoé L'Hôte", ""},
      {"Marc", ""},
      {"Inconnu", ""},
      {"", ""},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(remote::EmailUtilisateur(QString::fromUtf8(c.login)), QString::fromUtf8(c.adresse)) << c.login;
}

TEST_F(UtilisateursTelvane, LeDroitReserveSeLitAuOnziemeCaractereDeToutesLesLignesDuLogin) {
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("Jean Dupont"), kDroitsSansReserve, QString());
  Ajouter(QStringLiteral("POSTE-2"), QStringLiteral("Jean Dupont"), kDroitsReserves, QString());
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("Anne"), kDroitsSansReserve, QString());
  // Five flags make nine characters, so there is no eleventh one to read.
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("Court"), QStringLiteral("1;1;1;1;1"), QString());
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("Vide"), QString(), QString());
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("Nul"), QVariant(), QString());
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("O'Brien"), kDroitsReserves, QString());
  // The quotes must count as part of the login. Taken as SQL, the condition would match every row,
  // including those whose sixth flag is 1, and the answer would be true instead of false.
  Ajouter(QStringLiteral("POSTE-1"), QStringLiteral("x' OR '1'='1"), kDroitsSansReserve, QString());

  struct Cas {
    const char* login;
    bool autorise;
  };
  const Cas cas[] = {
      {"Jean Dupont", true},   // two rows, the second has the right
      {"Jean-Dupont", true},   // the dash form reads the rows of the blank form
      {"jean dupont", true},   // logins compare as the database compares them
      {"Anne", false},         // sixth flag 0, others 1
      {"Court", false},        // shorter than 11
      {"Vide", false},
      {"Nul", false},
      {"Inconnu", false},
      {"O'Brien", true},
      {"x' OR '1'='1", false},
  };
  for (const Cas& c : cas) EXPECT_EQ(remote::UtilisateurAutorise(QString::fromUtf8(c.login)), c.autorise) << c.login;
}

TEST_F(UtilisateursTelvane, LesReglagesPartagesNeSeLisentQuUneFoisLaBaseOuverte) {
  // Three cases in one text: labels 0 and 5 have a value, label 2 is present but empty, and labels
  // 1, 3 and 4 are absent.
  Ajouter(QString(), QStringLiteral("Partagés"), QString(),
          QStringLiteral("LibelleFree0=Secteur d'activité\r\nLibelleFree2=\r\nLibelleFree5=Région « Est »\r\n"
                         "EmailSociete=contact@firme.fr"),
          QStringLiteral("Systeme"));
  FormRemote& etat = FormRemote::Instance();
  // Six distinct labels, so that each one kept or replaced can be told apart afterwards.
  etat.LibFree = {QStringLiteral("Libre 1"), QStringLiteral("Libre 2"), QStringLiteral("Libre 3"),
                  QStringLiteral("Libre 4"), QStringLiteral("Libre 5"), QStringLiteral("Libre 6")};
  etat.EmailSoc = QStringLiteral("avant");

  // With BaseOK at "0" the call must leave labels and address as they were, although the row is
  // already in the table.
  etat.BaseOK = QStringLiteral("0");
  remote::ChargerParametresSysteme();
  EXPECT_EQ(etat.LibFree[0], QStringLiteral("Libre 1"));
  EXPECT_EQ(etat.EmailSoc, QStringLiteral("avant"));

  etat.BaseOK = QStringLiteral("1");
  remote::ChargerParametresSysteme();
  // An absent key keeps the label set before (1, 3, 4), while a key with nothing after the equals
  // sign clears it (2).
  const std::array<QString, 6> attendus{QStringLiteral("Secteur d'activité"), QStringLiteral("Libre 2"), QString(),
                                        QStringLiteral("Libre 4"), QStringLiteral("Libre 5"),
                                        QStringLiteral("Région « Est »")};
  EXPECT_EQ(etat.LibFree, attendus);
  EXPECT_EQ(etat.EmailSoc, QStringLiteral("contact@firme.fr"));
}

// BaseOK is "1" here, so the label stays because there is no row to read, not because the call was
// held back.
TEST_F(UtilisateursTelvane, SansLigneSystemeLesLibellesRestent) {
  FormRemote& etat = FormRemote::Instance();
  etat.LibFree[3] = QStringLiteral("Libre 4");
  etat.BaseOK = QStringLiteral("1");
  remote::ChargerParametresSysteme();
  EXPECT_EQ(etat.LibFree[3], QStringLiteral("Libre 4"));
  EXPECT_TRUE(etat.EmailSoc.isEmpty());
}

}  // namespace
