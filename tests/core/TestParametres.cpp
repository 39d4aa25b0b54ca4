// The settings store on a real database.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/GroupeParametres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "core/ContexteEcrans.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Most tests write rows straight into Utilisateurs, load them, then compare the memory with the
// stored text. The settings live in two rows, the shared one named Systeme and the personal one of
// the user at this workstation, and in two places in memory: Principale and
// Contexte::Parametres().
class ParametresTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // The clock is fixed because the dates written in the rows are compared to the second.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0)));
  }

  void AjouterRangee(const QString& userName, const QString& poste, const QString& utilisateur, const QString& droits,
                     const QString& parametres) {
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, "
                                              "Parametres) VALUES (?, ?, ?, ?, ?)"),
                               {userName, poste, utilisateur, droits, parametres}));
  }
  // The shared row is the one whose UserName is Systeme; it belongs to no workstation.
  void AjouterPartagee(const QString& parametres) {
    AjouterRangee(QStringLiteral("Systeme"), QString(), QStringLiteral("Systeme"), QString(), parametres);
  }
  // jdupont and POSTE-1 are the session and computer names the tests run under. With others,
  // loading would not take this row for the personal one.
  void AjouterPersonnelle(const QString& parametres, const QString& utilisateur = QStringLiteral("Jean")) {
    AjouterRangee(QStringLiteral("jdupont"), QStringLiteral("POSTE-1"), utilisateur, QStringLiteral("1;1;1;1;"),
                  parametres);
  }
  // Gives the text as it lies in the table, secrets still protected, from the lowest Num if the
  // name has several rows.
  QString TexteStocke(const QString& userName) {
    return OuvrirBase()
        ->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = ? ORDER BY Num"), {userName}).valeur
        .toString();
  }
  // The date of the last write to the shared row, used to tell whether a save really wrote.
  QString DtMAJPartagee() {
    return OuvrirBase()->Valeur(QStringLiteral("SELECT DtMAJ FROM Utilisateurs WHERE UserName = 'Systeme'")).valeur.toString();
  }
  // Another workstation rewrites one line of the shared row.
  void ModifierLignePartagee(const QString& cle, const QString& valeur) {
    QString texte = TexteStocke(QStringLiteral("Systeme"));
    QStringList lignes = texte.split(QStringLiteral("\r\n"));
    for (QString& ligne : lignes) {
      // The equals sign is part of the match, so a longer key with the same beginning is left
      // alone. A key that is not there changes nothing.
      if (ligne.startsWith(cle + u'=')) ligne = cle + u'=' + valeur;
    }
    // Written directly to the table, so the settings held in memory know nothing of it, as when
    // another machine saves.
    ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = 'Systeme'"),
                                       {lignes.join(QStringLiteral("\r\n"))}));
  }

  void VerifierCleIllisible(const std::function<void()>& abimer);
  // The settings read again, as by a program that starts anew.
  void Relancer() {
    // Both places in memory are emptied, or values from before would pass for values read. The
    // path is among what is reset, so it is given again before loading.
    Principale::Reinitialiser();
    Contexte::Parametres() = EtatParametres{};
    Principale::Chemin = Dossier(QStringLiteral("base"));
    ChargerParametres();
  }
};

TEST_F(ParametresTest, PremierDemarrageAjouteLesDeuxRangees) {
  ChargerParametres();
  // By order of Num the shared row comes first: it is added before the personal one.
  Enregistrements e = OuvrirBase()->OuvrirEnregistrements(
      QStringLiteral("SELECT UserName, ComputerName, Utilisateur, Droits, DateConnexion FROM Utilisateurs ORDER BY Num"));
  ASSERT_FALSE(e.EstFin());
  EXPECT_EQ(e.Texte(QStringLiteral("Utilisateur")), QStringLiteral("Systeme"));
  // The date of the day at midnight, though the clock stands at 10:00.
  EXPECT_EQ(e.Texte(QStringLiteral("DateConnexion")), QStringLiteral("2026-12-19 00:00:00"));
  e.Suivant();
  ASSERT_FALSE(e.EstFin());
  EXPECT_EQ(e.Texte(QStringLiteral("UserName")), QStringLiteral("jdupont"));
  EXPECT_EQ(e.Texte(QStringLiteral("ComputerName")), QStringLiteral("POSTE-1"));
  // The new row holds one right more than Principale::Droits has after this first load.
  EXPECT_EQ(e.Texte(QStringLiteral("Droits")), QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;"));
  e.Fermer();

  EXPECT_EQ(Principale::Droits, QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;"));
  EXPECT_EQ(Principale::Utilisateur(), QStringLiteral("jdupont"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("JoursMails")), QStringLiteral("5"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("JoursAlertes")), QStringLiteral("5"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("TVA")), QStringLiteral("20"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("LibelleFree0")), QStringLiteral("Domaine d'activité"));
  EXPECT_EQ(Principale::Coche(QStringLiteral("WE")), 1);
  // Not the order in which the rows were added, since Systeme was the first.
  EXPECT_EQ(Principale::ListeUtilisateurs, (QStringList{"jdupont", "Systeme"}));
  // The menu entry whose number equals JoursAlertes is ticked, here 5.
  EXPECT_TRUE(Principale::Menus.value(QStringLiteral("MenuSY5")).coche);
  EXPECT_TRUE(Principale::Menus.value(QStringLiteral("MenuMR5")).coche);
}

TEST_F(ParametresTest, LesGroupesOntLeursChampsDansLOrdre) {
  // The 46 of the main window's design, the six of the templates' image host
  // the two of the company-register look-up and the two of the capture browser.
  EXPECT_EQ(Principale::Public.Champs().size(), 57);
  EXPECT_EQ(Principale::Public.Champs().at(52).nom, QStringLiteral("FtpImagesAutorites"));
  EXPECT_EQ(Principale::Public.Champs().at(54).nom, QStringLiteral("DelaiRequeteWeb"));
  EXPECT_EQ(Principale::Public.Champs().last().nom, QStringLiteral("UserAgentCapture"));
  // The 50 of the design, the synchronisation identifier SN, the mail CA
  // file and the six of our Outlook.
  EXPECT_EQ(Principale::Perso.Champs().size(), 58);
  EXPECT_EQ(Principale::Public.Champs().first().nom, QStringLiteral("ModeSynchro"));
  // Positions start at 0, so the 50 fields of the design end at 49 and SN is the first after them.
  // One, one and six more make the 58.
  EXPECT_EQ(Principale::Perso.Champs().at(50).nom, QStringLiteral("SN"));
  EXPECT_EQ(Principale::Perso.Champs().at(51).nom, QStringLiteral("AutoritesMail"));
  EXPECT_EQ(Principale::Perso.Champs().last().nom, QStringLiteral("OutlookMaildir"));
}

TEST_F(ParametresTest, LitLesValeursEtLesClesDesDeuxRangees) {
  // A line is cut at its first equals sign, so Rib keeps the second one. The § sign stands for a
  // line break, and empty lines or lines without an equals sign are passed over.
  AjouterPartagee(QStringLiteral("Rib=FR76=1234\r\nDetail=ligne un§ligne deux\r\n\r\nsiteweb=exemple.fr\r\n"
                                 "ModeSynchro=1\r\nFinDeci=3\r\nLastSyncContMSO=01/02/2026\r\n"
                                 "ListeAgenda=Bureau;;;Maison\r\nsans egal\r\nAnal1=7"));
  // Holds keys that must not win here: Utilisateur, which the column decides, and FinDeci in two
  // spellings, which belongs to the shared row.
  AjouterPersonnelle(QStringLiteral("Utilisateur=Autre\r\nFinDeci=4\r\nfindeci=5\r\nListeAgenda=Perso\r\n"
                                    "GTokenAccess=acces;;;rafraichi\r\nPop3SSL=-1\r\nPop3Clair=-1\r\nMonNom=Dupont\r\n"
                                    "LastSyncContMSO=03/04/2026 08:30:00\r\nJoursAlertes=7"));
  // Set before loading because the stored token has only its access and refresh parts; loading
  // must leave the expiry and the type as they were.
  Contexte::Parametres().jeton.expiration = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
  Contexte::Parametres().jeton.type = QStringLiteral("Bearer");

  ChargerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("Rib")), QStringLiteral("FR76=1234"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("Detail")), QStringLiteral("ligne un\r\nligne deux"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("SiteWeb")), QStringLiteral("exemple.fr")) << "field keys ignore case";
  EXPECT_EQ(Principale::Coche(QStringLiteral("ModeSynchro")), 1);
  EXPECT_EQ(Principale::Coche(QStringLiteral("Anal1")), 0) << "a check value out of range is ignored";
  EXPECT_EQ(Principale::FinDeci, 3) << "FinDeci only from the shared row, and matched exactly";
  // Day before month: 03/04/2026 is the 3rd of April.
  EXPECT_EQ(Contexte::Parametres().lastSyncContMSO, QDateTime(QDate(2026, 4, 3), QTime(8, 30, 0))) << "from the personal row only";
  // The lists of both rows are put end to end, the shared one first, and three semicolons separate
  // the names.
  EXPECT_EQ(Contexte::Parametres().listeAgenda, (QStringList{"Bureau", "Maison", "Perso"}));
  EXPECT_EQ(Contexte::Parametres().jeton.acces, QStringLiteral("acces"));
  EXPECT_EQ(Contexte::Parametres().jeton.rafraichissement, QStringLiteral("rafraichi"));
  EXPECT_EQ(Contexte::Parametres().jeton.expiration, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  EXPECT_EQ(Contexte::Parametres().jeton.type, QStringLiteral("Bearer"));
  // The stored value for true is -1.
  EXPECT_TRUE(Contexte::Parametres().sslPop3);
  EXPECT_TRUE(Contexte::Parametres().pop3Clair);
  EXPECT_EQ(Contexte::Parametres().monNom, QStringLiteral("Dupont"));
  EXPECT_EQ(Principale::Utilisateur(), QStringLiteral("Jean")) << "the column wins over the text";
  // JoursAlertes is 7, which matches neither entry, so none of the two is ticked.
  EXPECT_FALSE(Principale::Menus.value(QStringLiteral("MenuSY5")).coche);
  EXPECT_FALSE(Principale::Menus.value(QStringLiteral("MenuSY30")).coche);
}

TEST_F(ParametresTest, UnUtilisateurVideDevientLeNomDeSession) {
  // The column is empty. The name in the text is still not used; the session name takes its place.
  AjouterPersonnelle(QStringLiteral("Utilisateur=Autre"), QString());
  ChargerParametres();
  EXPECT_EQ(Principale::Utilisateur(), QStringLiteral("jdupont"));
}

TEST_F(ParametresTest, JoursAlertesSansNombreDevientTrente) {
  // Zero, nothing and a word all count as no number, and each gives 30 instead of the 5 of a first
  // start.
  for (const QString& valeur : {QStringLiteral("0"), QString(), QStringLiteral("jamais")}) {
    Principale::Reinitialiser();
    Principale::Chemin = Dossier(QStringLiteral("base"));
    // The row of the previous round must go, or it could be read instead of the new one.
    EXPECT_TRUE(OuvrirBase()->Executer(QStringLiteral("DELETE FROM Utilisateurs")));
    AjouterPersonnelle(QStringLiteral("JoursAlertes=") + valeur);
    ChargerParametres();
    EXPECT_EQ(Principale::Texte(QStringLiteral("JoursAlertes")), QStringLiteral("30")) << qPrintable(valeur);
    EXPECT_TRUE(Principale::Menus.value(QStringLiteral("MenuSY30")).coche);
  }
}

TEST_F(ParametresTest, LeQuatriemeDroitCommandeLaSuppressionDEvenements) {
  struct Cas {
    QString droits;
    bool actif;
  };
  // The position is what counts: a zero or an empty value in fourth place turns the entry off,
  // while a zero in sixth place does not.
  for (const Cas& c : {Cas{QStringLiteral("1;1;1;0;1;1;1;1;1;1;1;1;1;1;"), false},
                       Cas{QStringLiteral("1;1;1;;1;1;1;1;1;1;1;1;1;1;"), false},
                       Cas{QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;1;1;1;"), true}}) {
    Principale::Reinitialiser();
    Principale::Chemin = Dossier(QStringLiteral("base"));
    EXPECT_TRUE(OuvrirBase()->Executer(QStringLiteral("DELETE FROM Utilisateurs")));
    AjouterRangee(QStringLiteral("jdupont"), QStringLiteral("POSTE-1"), QStringLiteral("Jean"), c.droits, QString());
    ChargerParametres();
    EXPECT_EQ(Principale::Menus.value(QStringLiteral("MenuSupprEvenement")).actif, c.actif) << qPrintable(c.droits);
    // This entry stays off whatever the rights.
    EXPECT_FALSE(Principale::Menus.value(QStringLiteral("EnvoiCatGoogle")).actif);
  }
}

TEST_F(ParametresTest, LeFichierDIdentiteRemplitLaSignature) {
  // The file must exist before loading, which is when it is read. Its pairs are separated by
  // ampersands.
  Fichiers::EcrireFichier(Temporaire(QStringLiteral("IdentBX.txt")),
                          QStringLiteral("Societe=ACME&Nom=Jean Dupont&Fonction=Gérant&Courriel=jean@acme.fr&Autre=x"), 0);
  ChargerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("RaisonSociale")), QStringLiteral("ACME"));
  // The name and the function each end with a line break, including the last one.
  EXPECT_EQ(Principale::Texte(QStringLiteral("MaSignature")), QStringLiteral("Jean Dupont\r\nGérant\r\n"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("MonEmail")), QStringLiteral("jean@acme.fr"));
  // The one address of the file fills both the user's and the company's field.
  EXPECT_EQ(Principale::Texte(QStringLiteral("EmailSociete")), QStringLiteral("jean@acme.fr"));
}

TEST_F(ParametresTest, LeFichierDIdentiteEstIgnoreQuandLeCourrielEstConnu) {
  Fichiers::EcrireFichier(Temporaire(QStringLiteral("IdentBX.txt")),
                          QStringLiteral("Societe=ACME"), 0);
  // A known address in the personal row is enough for the whole file to be left aside, company
  // name included.
  AjouterPersonnelle(QStringLiteral("MonEmail=moi@exemple.fr"));
  ChargerParametres();
  EXPECT_TRUE(Principale::Texte(QStringLiteral("RaisonSociale")).isEmpty());
}

TEST_F(ParametresTest, EnregistrerDeuxFoisNEcritQuUneFois) {
  ChargerParametres();
  EnregistrerParametres();
  const QString premiere = DtMAJPartagee();
  EXPECT_EQ(premiere, QStringLiteral("2026-12-19 10:00:00"));
  // No row gave a value to FinDeci, so what is saved is the program's own 2.
  EXPECT_TRUE(TexteStocke(QStringLiteral("Systeme")).contains(QStringLiteral("FinDeci=2\r\n")));
  EXPECT_TRUE(TexteStocke(QStringLiteral("jdupont")).contains(QStringLiteral("\r\n\r\nSyncContMSO=0\r\n")))
      << "no Google account: an empty line where the block would stand";

  // An hour later, a second write would show in DtMAJ.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 19), QTime(11, 0, 0)));
  EnregistrerParametres();
  EXPECT_EQ(DtMAJPartagee(), premiere);
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// A refused write is answered false (the caller must not report a save) and
// tried again by the next save; only a real write tells the notifier.
TEST_F(ParametresTest, UneEcritureRefuseeRepondFauxEtEstRetentee) {
  ChargerParametres();
  ASSERT_TRUE(EnregistrerParametres());
  int annonces = 0;
  // The connection is kept because the lambda refers to a local counter; it is cut at the end of
  // the test, before the counter goes.
  const QMetaObject::Connection lien =
      QObject::connect(&Notificateur::Instance(), &Notificateur::ParametresModifies, [&annonces] { ++annonces; });
  const struct {
    const char* rangee;  // the row the trigger refuses
    const char* champ;   // the group changed
  } cas[] = {{"Systeme", "TVA"}, {"jdupont", "MonEmail"}};
  for (const auto& c : cas) {
    annonces = 0;
    // The trigger refuses updates of one row only, so each round shows the failure of that row
    // while the other can still be written. ABORT undoes the refused statement.
    ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TRIGGER Refus BEFORE UPDATE ON Utilisateurs WHEN old.UserName = '%1' "
                                              "BEGIN SELECT RAISE(ABORT, 'refus'); END")
                                   .arg(QLatin1String(c.rangee))));
    // TVA is a field of the shared group and MonEmail one of the personal group, matching the row
    // each round refuses.
    GroupeParametres& groupe = QLatin1String(c.champ) == u"TVA" ? Principale::Public : Principale::Perso;
    groupe.DefinirTexte(QLatin1String(c.champ), QStringLiteral("valeur-nouvelle"));
    // A new responder starts with no recorded question, so each round can expect exactly one.
    reponses = RepondeurScripte::Installer();
    EXPECT_FALSE(EnregistrerParametres()) << c.rangee;
    ASSERT_EQ(reponses->Questions().size(), 1) << c.rangee;
    EXPECT_EQ(reponses->Questions().first().texte, QStringLiteral("Problème lors de l'enregistrement des paramètres"));
    EXPECT_FALSE(TexteStocke(QLatin1String(c.rangee)).contains(QStringLiteral("valeur-nouvelle"))) << c.rangee;
    EXPECT_EQ(annonces, 0) << c.rangee;
    ASSERT_TRUE(base->Executer(QStringLiteral("DROP TRIGGER Refus")));
    // Nothing is changed between the two calls: the refused save must not have noted the new value
    // as stored, or this one would find nothing to write.
    EXPECT_TRUE(EnregistrerParametres()) << c.rangee;
    EXPECT_TRUE(TexteStocke(QLatin1String(c.rangee)).contains(QLatin1String(c.champ) + QStringLiteral("=valeur-nouvelle")))
        << c.rangee;
    // One announcement for the round, from the second save; the refused one told nothing.
    EXPECT_EQ(annonces, 1) << c.rangee;
    // Nothing changed: nothing written, nothing told, and no failure.
    EXPECT_TRUE(EnregistrerParametres());
    EXPECT_EQ(annonces, 1) << c.rangee;
  }
  QObject::disconnect(lien);
}

TEST_F(ParametresTest, LesTextesSurPlusieursLignesEtLesGuillemetsSurvivent) {
  ChargerParametres();
  Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("Jean \"JD\" Dupont\r\nGérant"));
  EnregistrerParametres();
  // The line break is stored as § so that the value keeps to one line; quotation marks are stored
  // as they are.
  EXPECT_TRUE(TexteStocke(QStringLiteral("jdupont")).contains(QStringLiteral("MaSignature=Jean \"JD\" Dupont§Gérant")));
  Principale::Reinitialiser();
  Principale::Chemin = Dossier(QStringLiteral("base"));
  ChargerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("MaSignature")), QStringLiteral("Jean \"JD\" Dupont\r\nGérant"));
}

TEST_F(ParametresTest, LesMotsDePasseSontProtegesDansLaTable) {
  ChargerParametres();
  // Contains the two signs the stored text gives a meaning to, an equals sign and §.
  Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QStringLiteral("s3cret=§x"));
  Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QStringLiteral("https://sms.test/?key=k3y&to=#mobile#"));
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesMotDePasse"), QStringLiteral("ab123456"));
  // Without an account the Google block is left out of the saved text, and the token would not be
  // stored at all.
  Contexte::Parametres().compteGoogle = QStringLiteral("moi@exemple.fr");
  Contexte::Parametres().jeton.acces = QStringLiteral("jeton-secret");
  EnregistrerParametres();
  EXPECT_FALSE(TexteStocke(QStringLiteral("Systeme")).contains(QStringLiteral("ab123456")));
  // Only the value is protected; the key of the line stays readable.
  EXPECT_TRUE(TexteStocke(QStringLiteral("Systeme")).contains(QStringLiteral("FtpImagesMotDePasse=")));
  const QString stocke = TexteStocke(QStringLiteral("jdupont"));
  EXPECT_FALSE(stocke.contains(QStringLiteral("s3cret")));
  EXPECT_FALSE(stocke.contains(QStringLiteral("jeton-secret")));
  EXPECT_FALSE(stocke.contains(QStringLiteral("k3y")));
  EXPECT_TRUE(stocke.contains(QStringLiteral("GoogleUsername=moi@exemple.fr")));
  EXPECT_TRUE(QFile::exists(FichierCleParametres()));
  // The mask keeps the read rights of the group and of others, and neither may be set on the key
  // file.
  EXPECT_EQ(QFile::permissions(FichierCleParametres()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
            QFileDevice::Permissions());

  Relancer();
  // The § comes back as a line break, because the reading of settings turns one into the other.
  // Protection alone keeps it, as the round trip in a later test shows.
  EXPECT_EQ(Principale::Texte(QStringLiteral("MotDePasse")), QStringLiteral("s3cret=\r\nx"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("UrlSMS")), QStringLiteral("https://sms.test/?key=k3y&to=#mobile#"));
  EXPECT_EQ(Contexte::Parametres().jeton.acces, QStringLiteral("jeton-secret"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("FtpImagesMotDePasse")), QStringLiteral("ab123456"));
}

// The secrets saved under the key, the key file then spoilt, the settings
// read and saved as usual, the key put back: nothing of them is lost.
void ParametresTest::VerifierCleIllisible(const std::function<void()>& abimer) {
  ChargerParametres();
  Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QStringLiteral("s3cret"));
  Contexte::Parametres().compteGoogle = QStringLiteral("moi@exemple.fr");
  Contexte::Parametres().jeton.acces = QStringLiteral("jeton-secret");
  EnregistrerParametres();
  const QString avant = TexteStocke(QStringLiteral("jdupont"));
  QFile fichierCle(FichierCleParametres());
  ASSERT_TRUE(fichierCle.open(QIODevice::ReadOnly));
  const QByteArray cle = fichierCle.readAll();
  fichierCle.close();
  // Gives the whole line of a key, or an empty string if there is none.
  auto ligneDe = [](const QString& texte, const QString& nom) {
    for (const QString& ligne : texte.split(QStringLiteral("\r\n")))
      if (ligne.startsWith(nom + u'=')) return ligne;
    return QString();
  };
  // Makes sure there is a protected line to compare later, so that the equality below is not one
  // between two empty strings.
  ASSERT_TRUE(ligneDe(avant, QStringLiteral("MotDePasse")).contains(QStringLiteral("#BXP1#")));

  abimer();
  Relancer();
  // An unreadable key does not make the program stop; the secret is simply read as empty.
  EXPECT_EQ(Principale::Terminer, 0);
  EXPECT_TRUE(Principale::Texte(QStringLiteral("MotDePasse")).isEmpty());
  // Two secrets cannot be read, yet a single message names both.
  ASSERT_EQ(reponses->Textes().size(), 1) << "told once";
  const QString message = reponses->Textes().at(0);
  EXPECT_TRUE(message.contains(FichierCleParametres())) << qPrintable(message);
  // Named as the user typed them, never by their keys.
  EXPECT_TRUE(message.contains(QStringLiteral(
      "dans les paramètres : l'autorisation d'accès à l'agenda Google, le mot de passe de réception des messages.")))
      << qPrintable(message);
  EXPECT_FALSE(message.contains(QStringLiteral("MotDePasse"))) << qPrintable(message);
  EXPECT_FALSE(message.contains(QStringLiteral("GTokenAccess"))) << qPrintable(message);

  // An ordinary save of another setting keeps them as they are stored.
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.autre.fr"));
  EnregistrerParametres();
  const QString apres = TexteStocke(QStringLiteral("jdupont"));
  EXPECT_TRUE(apres.contains(QStringLiteral("SMTP=smtp.autre.fr")));
  // Compared character by character: the stored form is carried over, not protected afresh.
  EXPECT_EQ(ligneDe(apres, QStringLiteral("MotDePasse")), ligneDe(avant, QStringLiteral("MotDePasse")));
  EXPECT_EQ(ligneDe(apres, QStringLiteral("GTokenAccess")), ligneDe(avant, QStringLiteral("GTokenAccess")));
  EXPECT_FALSE(apres.contains(QStringLiteral("s3cret")));
  EXPECT_EQ(reponses->Textes().size(), 1);

  // The right key back, they read again.
  QFile::remove(FichierCleParametres());
  ASSERT_TRUE(fichierCle.open(QIODevice::WriteOnly));
  fichierCle.write(cle);
  fichierCle.close();
  Relancer();
  EXPECT_EQ(Principale::Texte(QStringLiteral("MotDePasse")), QStringLiteral("s3cret"));
  EXPECT_EQ(Contexte::Parametres().jeton.acces, QStringLiteral("jeton-secret"));
}

TEST_F(ParametresTest, UneCleAbsenteLaisseLesMotsDePasseCommeIlsSont) {
  VerifierCleIllisible([] { ASSERT_TRUE(QFile::remove(FichierCleParametres())); });
  // Present again because the shared check put the right key back.
  EXPECT_TRUE(QFile::exists(FichierCleParametres()));
}

TEST_F(ParametresTest, UneCleAbimeeLaisseLesMotsDePasseCommeIlsSont) {
  VerifierCleIllisible([] {
    QFile cle(FichierCleParametres());
    // Emptied first, so that the file holds these few bytes and nothing of the old key. The file
    // is closed when the lambda ends, before the settings are read again.
    ASSERT_TRUE(cle.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cle.write("abime");
  });
}

TEST_F(ParametresTest, SansCleAucuneNouvelleNEstFaiteTantQueRienNEstAProteger) {
  // The value carries the mark of a protected one, but this test has made no key, so it cannot be
  // read.
  AjouterPersonnelle(QStringLiteral("MotDePasse=#BXP1#AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
  ChargerParametres();
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.exemple.fr"));
  EnregistrerParametres();
  // A new key made at this point could not open the stored value, so keeping that value as it is
  // must not create one.
  EXPECT_FALSE(QFile::exists(FichierCleParametres())) << "reading and keeping make no key";
  EXPECT_TRUE(TexteStocke(QStringLiteral("jdupont")).contains(QStringLiteral("MotDePasse=#BXP1#AAAA")));

  // A password typed again is protected under a new key.
  Principale::Perso.DefinirTexte(QStringLiteral("MotDePasse"), QStringLiteral("nouveau"));
  EnregistrerParametres();
  EXPECT_TRUE(QFile::exists(FichierCleParametres()));
  EXPECT_FALSE(TexteStocke(QStringLiteral("jdupont")).contains(QStringLiteral("nouveau")));
}

TEST_F(ParametresTest, UnAncienMotDePasseEnClairSeLitTouteDeMeme) {
  // Without the mark in front, a value is taken as plain text.
  AjouterPersonnelle(QStringLiteral("MotDePasse=ancien\r\nGooglePass=vieux"));
  ChargerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("MotDePasse")), QStringLiteral("ancien"));
  EXPECT_EQ(Principale::Texte(QStringLiteral("GooglePass")), QStringLiteral("vieux"));
  EXPECT_EQ(DeprotegerParametre(ProtegerParametre(QStringLiteral("é§\r\n=")).value()), QStringLiteral("é§\r\n="));
  // The protected form must hold no line break, since the lines of a row are separated by them.
  EXPECT_FALSE(ProtegerParametre(QStringLiteral("a\r\nb")).value().contains(u'\n'));
}

TEST_F(ParametresTest, DeuxPostesGardentChacunLeurModification) {
  ChargerParametres();
  // This first save fixes what this workstation last knew of the shared row; later changes are
  // told apart from it.
  EnregistrerParametres();
  // Another workstation changes the VAT rate meanwhile; this one changes the currency.
  ModifierLignePartagee(QStringLiteral("TVA"), QStringLiteral("5.5"));
  Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("CHF"));
  EnregistrerParametres();
  const QString stocke = TexteStocke(QStringLiteral("Systeme"));
  // TVA was not touched here since that save, so the value of the other workstation is kept, while
  // Devise, changed here, is written.
  EXPECT_TRUE(stocke.contains(QStringLiteral("TVA=5.5\r\n"))) << qPrintable(stocke);
  EXPECT_TRUE(stocke.contains(QStringLiteral("Devise=CHF\r\n")));
}

TEST_F(ParametresTest, UnChampVideRecoitLaValeurPartageeEtLEcrit) {
  ChargerParametres();
  EnregistrerParametres();
  ModifierLignePartagee(QStringLiteral("Rib"), QStringLiteral("FR76 0000"));
  // A change to another field makes the shared row be saved; Rib, still empty here, takes the
  // stored value on the way instead of erasing it.
  Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("CHF"));
  EnregistrerParametres();
  EXPECT_EQ(Principale::Texte(QStringLiteral("Rib")), QStringLiteral("FR76 0000"));
  EXPECT_TRUE(TexteStocke(QStringLiteral("Systeme")).contains(QStringLiteral("Rib=FR76 0000\r\n")));
}

TEST_F(ParametresTest, UnEchecDEcritureDeLaRangeePartageeArreteLEnregistrement) {
  ChargerParametres();
  EnregistrerParametres();
  const QString personnelle = TexteStocke(QStringLiteral("jdupont"));
  Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("CHF"));
  // A personal change is waiting too, so an unchanged personal row at the end means it was not
  // written, not that it had nothing to write.
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("smtp.exemple.fr"));
  // A read-only connection lets the save read the rows but refuses the write.
  DefinirConnexion(Base::Ouvrir(Principale::Chemin + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureSeule));
  ASSERT_TRUE(BaseEnCours());
  EnregistrerParametres();
  // One message only: the save stops at the shared row and does not go on to the personal one.
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Problème lors de l'enregistrement des paramètres")});
  // The read-only connection is dropped so that the check below opens the base anew.
  FermerConnexion();
  EXPECT_EQ(TexteStocke(QStringLiteral("jdupont")), personnelle);
}

TEST_F(ParametresTest, LeJetonRemplaceSaLigneSeulement) {
  AjouterPersonnelle(QStringLiteral("SMTP=smtp.exemple.fr\r\nGTokenAccess=ancien;;;r"));
  // The token is set without loading the settings first, so the function has to work from the
  // stored text alone.
  Contexte::Parametres().jeton.acces = QStringLiteral("nouveau");
  EnregistrerTokenGoogle();
  const QString stocke = TexteStocke(QStringLiteral("jdupont"));
  // The line before the token keeps its text and its place.
  EXPECT_TRUE(stocke.startsWith(QStringLiteral("SMTP=smtp.exemple.fr\r\nGTokenAccess=")));
  EXPECT_FALSE(stocke.contains(QStringLiteral("ancien")));
  ChargerParametres();
  EXPECT_EQ(Contexte::Parametres().jeton.acces, QStringLiteral("nouveau"));
}

TEST_F(ParametresTest, SansLigneDeJetonRienNEstEcrit) {
  // With no GTokenAccess line to replace, none is added and the text stays the same to the letter.
  AjouterPersonnelle(QStringLiteral("SMTP=smtp.exemple.fr"));
  Contexte::Parametres().jeton.acces = QStringLiteral("nouveau");
  EnregistrerTokenGoogle();
  EXPECT_EQ(TexteStocke(QStringLiteral("jdupont")), QStringLiteral("SMTP=smtp.exemple.fr"));
  // The connection date is still empty, as no load has run on this row and the token function left
  // it alone.
  EXPECT_TRUE(OuvrirBase()->Valeur(QStringLiteral("SELECT DateConnexion FROM Utilisateurs")).valeur.isNull() ||
              OuvrirBase()->Valeur(QStringLiteral("SELECT DateConnexion FROM Utilisateurs")).valeur.toString().isEmpty());
}

}  // namespace
