// The users page's logic on a real database: the rights flags, the service
// line, the save by the row's number and the rows that are not touched.

#include "ParametresTest.h"
#include "core/BaseDonnees.h"
#include "platform/Environnement.h"
#include "settings/Utilisateurs.h"

#include <gtest/gtest.h>

namespace {

// Turns a readable pattern into the list of flags: 'x' is true and any other character false. The
// pattern's length is the list's length, so an expected value needs exactly fourteen characters to
// compare equal.
QList<bool> Coches(const char* motif) {
  QList<bool> coches;
  for (const char* c = motif; *c; ++c) coches << (*c == 'x');
  return coches;
}

TEST(UtilisateursDroits, LesDrapeauxSeLisentEtSEcrivent) {
  // A flag missing from the text counts as granted: "1;1;0;" unticks right 2 and leaves 3 to 13
  // ticked, and an empty text grants all fourteen. Flags beyond the fourteenth are dropped, as the
  // last row shows.
  const struct {
    const char* droits;
    const char* attendu;  // x ticked, . unticked, rights 0 to 13
  } cas[] = {
      {"1;1;0;", "xx.xxxxxxxxxxx"},
      {"", "xxxxxxxxxxxxxx"},
      {"1;0;1;1;1;1;1;1;1;1;1;0;1;0;", "x.xxxxxxxxx.x."},
      {"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", ".............."},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Utilisateurs::DroitsCoches(QString::fromLatin1(c.droits)), Coches(c.attendu)) << c.droits;
  // Saved back: 14 flags, 28 characters; a row without a change writes
  // what it held.
  EXPECT_EQ(Utilisateurs::TexteDroits(Utilisateurs::DroitsCoches(QString())), QStringLiteral("1;").repeated(14));
  // Rights 1, 11 and 13 are refused here. The round trip must give back the identical text,
  // including the final semicolon.
  const QString refuses = QStringLiteral("1;0;1;1;1;1;1;1;1;1;1;0;1;0;");
  EXPECT_EQ(Utilisateurs::TexteDroits(Utilisateurs::DroitsCoches(refuses)), refuses);
}

TEST(UtilisateursService, LaLigneMonServiceEstAjouteeOuReecrite) {
  // A missing line is added at the end with the service as typed, whereas an existing one is
  // rewritten in place in capitals, accented letters included. In the third row the POP3 line
  // therefore stays after it. In the last row the line had no line break, and gains one when
  // rewritten.
  const struct {
    const char* parametres;
    const char* service;
    const char* attendu;
  } cas[] = {
      {"", "Compta", "MonService=Compta\r\n"},
      {"SMTP=x\r\n", "Compta", "SMTP=x\r\nMonService=Compta\r\n"},
      {"SMTP=x\r\nMonService=Ventes\r\nPOP3=y\r\n", "Compta", "SMTP=x\r\nMonService=COMPTA\r\nPOP3=y\r\n"},
      {"MonService=Ventes", "é l'équipe", "MonService=É L'ÉQUIPE\r\n"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Utilisateurs::AvecService(QString::fromUtf8(c.parametres), QString::fromUtf8(c.service)),
              QString::fromUtf8(c.attendu))
        << c.parametres;
  }
  // The value stops at the line break, or at the end of the text when the line is the last one.
  // Without the line the result is empty.
  EXPECT_EQ(Utilisateurs::Service(QStringLiteral("A=1\r\nMonService=Ventes\r\nB=2")), QStringLiteral("Ventes"));
  EXPECT_EQ(Utilisateurs::Service(QStringLiteral("A=1\r\nMonService=Ventes")), QStringLiteral("Ventes"));
  EXPECT_EQ(Utilisateurs::Service(QStringLiteral("A=1")), QString());
}

class UtilisateursTest : public ParametresTest {
 protected:
  qint64 Ajouter(const QString& userName, const QString& poste, const QString& nom, const QString& droits,
                 const QString& parametres = QString()) {
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed insert is
    // reported and the test goes on.
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, "
                                              "Parametres) VALUES (?, ?, ?, ?, ?)"),
                               {userName, poste, nom, droits, parametres}));
    // Has to be read straight after the insert, since a further insert would change the last
    // number.
    return base->DernierNum();
  }
};

TEST_F(UtilisateursTest, LaListeMontreLeNomEtLePoste) {
  Ajouter(QStringLiteral("jdupont"), QStringLiteral("PC-COMPTA"), QStringLiteral("Jean Dupont"), QString());
  Ajouter(QStringLiteral("anon"), QString(), QStringLiteral("Zoé O'Neil"), QString());
  QStringList textes;
  // The computer name is joined with " sur " when there is one; a row without it shows the user's
  // name alone. The order of the list is not checked.
  for (const Utilisateurs::Element& e : Utilisateurs::Liste(*base)) textes << e.texte;
  EXPECT_TRUE(textes.contains(QStringLiteral("Jean Dupont sur PC-COMPTA")));
  EXPECT_TRUE(textes.contains(QStringLiteral("Zoé O'Neil")));
  EXPECT_TRUE(textes.contains(QStringLiteral("Systeme sur ")) || textes.contains(QStringLiteral("Systeme")));
}

TEST_F(UtilisateursTest, UnEnregistrementEcritLaLigneDeSonNumeroEtRienDAutre) {
  const qint64 num = Ajouter(QStringLiteral("jdupont"), QStringLiteral("PC-COMPTA"), QStringLiteral("Jean"), QString(),
                             QStringLiteral("SMTP=x\r\n"));
  // A second row of the same user and computer (two rows left by an older
  // start-up): only the one shown changes.
  const qint64 autre = Ajouter(QStringLiteral("jdupont"), QStringLiteral("PC-COMPTA"), QStringLiteral("Jean"), QString());
  const std::optional<Utilisateurs::Ligne> ligne = Utilisateurs::Lire(*base, num);
  ASSERT_TRUE(ligne);
  QList<bool> droits(NombreDroits, true);
  // With the others left true, these three give the text "1;0;1;1;1;1;1;1;1;1;1;0;1;0;" expected
  // in the row.
  droits[1] = droits[11] = droits[13] = false;
  EXPECT_EQ(Utilisateurs::Enregistrer(*base, *ligne, {QStringLiteral("Jean Dupont"), QStringLiteral("Compta"), droits}),
            QString());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur, Droits, Parametres FROM Utilisateurs WHERE Num = %1").arg(num)),
            QStringList{QStringLiteral("Jean Dupont|1;0;1;1;1;1;1;1;1;1;1;0;1;0;|SMTP=x\r\nMonService=Compta\r\n")});
  // The twin row shares user name and computer name, so a save that selected on those two would
  // have changed it as well. Its name and its empty rights must be as inserted.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur, Droits FROM Utilisateurs WHERE Num = %1").arg(autre)),
            QStringList{QStringLiteral("Jean|")});
  // The line now exists: the service goes in capitals.
  const std::optional<Utilisateurs::Ligne> relue = Utilisateurs::Lire(*base, num);
  ASSERT_TRUE(relue);
  // The row is read again first because the earlier copy dates from before the MonService line was
  // written. The same typed "Compta" is now stored as "COMPTA".
  EXPECT_EQ(Utilisateurs::Enregistrer(*base, *relue, {QStringLiteral("Jean Dupont"), QStringLiteral("Compta"), droits}),
            QString());
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE Num = %1").arg(num)),
            QStringList{QStringLiteral("SMTP=x\r\nMonService=COMPTA\r\n")});
}

TEST_F(UtilisateursTest, LesNomsDuSystemeEtUneLigneDisparueSontRefuses) {
  const qint64 num = Ajouter(QStringLiteral("jdupont"), QStringLiteral("PC-COMPTA"), QStringLiteral("Jean"), QString());
  const std::optional<Utilisateurs::Ligne> ligne = Utilisateurs::Lire(*base, num);
  ASSERT_TRUE(ligne);
  const QList<bool> droits(NombreDroits, true);
  // The comparison ignores case, accents and surrounding spaces, and covers both spellings, with
  // and without the final e.
  for (const char* nom : {"Systeme", "System", "système", " SYSTEM "})
    EXPECT_EQ(Utilisateurs::Enregistrer(*base, *ligne, {QString::fromUtf8(nom), QString(), droits}),
              Utilisateurs::kNomInterdit)
        << nom;
  // Only the copy in memory is altered. The stored row is still jdupont's and the new name is
  // acceptable, so the refusal comes from the user name in the row passed in.
  Utilisateurs::Ligne systeme = *ligne;
  systeme.userName = QStringLiteral("Systeme");
  EXPECT_EQ(Utilisateurs::Enregistrer(*base, systeme, {QStringLiteral("Jean"), QString(), droits}),
            Utilisateurs::kNomInterdit);
  Utilisateurs::Ligne sansPoste = *ligne;
  sansPoste.computerName.clear();
  // A row without a computer name gets a different message from the one for reserved names, so
  // callers can tell the two cases apart.
  EXPECT_EQ(Utilisateurs::Enregistrer(*base, sansPoste, {QStringLiteral("Jean"), QString(), droits}),
            Utilisateurs::kSelectionner);
  ASSERT_TRUE(Utilisateurs::Supprimer(*base, num));
  // The copy read before the deletion is still complete, yet saving it must report an error. The
  // query that follows checks that the save did not bring the row back.
  EXPECT_FALSE(Utilisateurs::Enregistrer(*base, *ligne, {QStringLiteral("Jean"), QString(), droits}).isEmpty());
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT Num FROM Utilisateurs WHERE Num = %1").arg(num)).isEmpty());
}

TEST_F(UtilisateursTest, LaLigneDuPosteEtCelleDuSystemeSontProtegees) {
  // The row is built in memory, as the check needs no database. User name and computer name must
  // both match the current session: the same user on another computer is not protected. The system
  // row is protected even with that other computer name.
  Utilisateurs::Ligne ligne;
  ligne.userName = Environnement::UserName();
  ligne.computerName = Environnement::ComputerName();
  EXPECT_TRUE(Utilisateurs::EstProtegee(ligne));
  ligne.computerName += QStringLiteral("-2");
  EXPECT_FALSE(Utilisateurs::EstProtegee(ligne));
  ligne.userName = QStringLiteral("Systeme");
  EXPECT_TRUE(Utilisateurs::EstProtegee(ligne));
}

}  // namespace
