// The chat between workstations: two conversations over one shared file in
// a temporary database folder, the clock fixed; the recipient list and the
// chosen user's profile from a real database; the window offscreen.

#include "EnvironnementTest.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/FilPartage.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "mail/FormTchat.h"
#include "mail/Tchat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QVariantAnimation>

namespace {

// The initials sign the entries, JD and PM here, and they also decide who sees an addressed entry.
const QString kJean = QStringLiteral("Jean Dupont");
const QString kPaul = QStringLiteral("Paul Martin");

// Several Tchat objects on one path stand for several workstations inside a single process. The
// current user is a global setting and not part of a Tchat, so a test calls Etre before each
// action to say who is acting. The fixed clock makes every entry written through Tchat start with
// 14:05.
class TchatTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Principale::Chemin = Dossier(QStringLiteral("base"));
    Horloge::Fixer(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 0)));
    Etre(kJean);
  }
  // The clock and the event type reader are global, so both are put back before the base class
  // cleans up.
  void TearDown() override {
    Horloge::Liberer();
    DefinirLecteurTypeEvenement(nullptr);
    EnvironnementTest::TearDown();
  }
  static void Etre(const QString& utilisateur) {
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), utilisateur);
  }
  // The text comes without the line break that ends the file, which is why the expected strings
  // have none while the raw bytes do.
  static QString Fichier() { return Fichiers::LireFichier(FilPartage::Chemin()); }
  // Another workstation's change is seen even within the same instant.
  static void Vieillir() {
    // Setting the date needs an open file, and ReadWrite keeps its contents where WriteOnly would
    // empty it. Five seconds back is enough to make the date differ from the one last seen.
    QFile f(FilPartage::Chemin());
    if (!f.open(QIODevice::ReadWrite)) return;
    (void)f.setFileTime(QFileInfo(f).lastModified().addSecs(-5), QFileDevice::FileModificationTime);
  }
  // Without a creation date the event counts as created when it takes place. A null name is stored
  // as NULL and an empty one as an empty text, so both kinds of missing user can be tried.
  void Evenement(const QString& utilisateur, const QDateTime& quand, const QString& detail = QStringLiteral("x"),
                 const QDateTime& creation = QDateTime()) {
    auto base = OuvrirBase();
    const QString date = Horloge::TexteBase(quand);
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES (1, ?, ?, ?, ?)"),
        {date, creation.isValid() ? Horloge::TexteBase(creation) : date,
         utilisateur.isNull() ? QVariant() : QVariant(utilisateur), detail}));
  }
};

TEST_F(TchatTest, UneEntreePourTousEcriteParAEstLueParB) {
  Tchat a(FilPartage::Chemin());
  Tchat b(FilPartage::Chemin());
  // No file exists yet, which is not an error: there is simply nothing new.
  EXPECT_FALSE(b.Rafraichir());
  EXPECT_TRUE(a.EcrireLog(QStringLiteral("Bonjour à tous, l'équipe")));
  // The writer's view ends at its entry. A view read back from the file ends with a line break, as
  // b's does below.
  EXPECT_EQ(a.Log(), QStringLiteral("14:05 JD : Bonjour à tous, l'équipe"));
  EXPECT_EQ(Fichier(), QStringLiteral("§14:05 JD : Bonjour à tous, l'équipe"));
  // Its own write is no news to the writer.
  EXPECT_FALSE(a.Rafraichir());
  Etre(kPaul);
  EXPECT_TRUE(b.Rafraichir());
  EXPECT_EQ(b.Log(), QStringLiteral("14:05 JD : Bonjour à tous, l'équipe\r\n"));
  EXPECT_FALSE(b.Rafraichir());
  // The file is read as the Windows workstations write it.
  QFile brut(FilPartage::Chemin());
  ASSERT_TRUE(brut.open(QIODevice::ReadOnly));
  // The literal is split after \xA7 because a hexadecimal escape takes every hex digit that
  // follows and would swallow the "14" of the time.
  EXPECT_EQ(brut.readAll(), QByteArray("\xC2\xA7" "14:05 JD : Bonjour \xC3\xA0 tous, l'\xC3\xA9quipe\r\n"));
}

TEST_F(TchatTest, UneEntreeAdresseeNEstVueQueDuDestinataireDeLEcrivainEtDesMemesInitiales) {
  Tchat a(FilPartage::Chemin());
  a.DefinirDestinataire(QStringLiteral("Dupont"));
  ASSERT_TRUE(a.EcrireLog(QStringLiteral("x")));
  EXPECT_EQ(a.Log(), QStringLiteral("14:05 JD : Dupont > x"));
  struct Cas {
    QString utilisateur;
    bool voit;
  };
  // Julie Durand sees the entry only because her initials are JD, like the writer's. The
  // comparison with the recipient minds case, so "dupont" does not match "Dupont".
  const Cas cas[] = {{QStringLiteral("Dupont"), true},  {kJean, true},   {QStringLiteral("Julie Durand"), true},
                     {kPaul, false},                     {QStringLiteral("dupont"), false}};
  for (const Cas& c : cas) {
    Etre(c.utilisateur);
    Tchat lecteur(FilPartage::Chemin());
    // The refresh reports a change even to those who may not see the entry: the filter acts on the
    // text shown, not on the news of a change.
    ASSERT_TRUE(lecteur.Rafraichir());
    EXPECT_EQ(lecteur.Log().contains(QStringLiteral("Dupont > x")), c.voit) << c.utilisateur.toStdString();
  }
}

// Jean's view is two entries behind when he writes again, so the write has to start from the file
// and not from the view, or Paul's entries would be lost.
TEST_F(TchatTest, UneEcritureGardeCeQueLesAutresOntEcritDepuisLaDerniereLecture) {
  Tchat a(FilPartage::Chemin());
  Tchat b(FilPartage::Chemin());
  ASSERT_TRUE(a.EcrireLog(QStringLiteral("premier")));
  Etre(kPaul);
  ASSERT_TRUE(b.Rafraichir());
  b.DefinirDestinataire(QStringLiteral("Claire Roy"));
  ASSERT_TRUE(b.EcrireLog(QStringLiteral("pour Claire seule")));
  // Then Paul's bottom bar appends a feed line.
  ASSERT_TRUE(Fichiers::EcrireFichier(FilPartage::Chemin(), QStringLiteral("14:06 PM : Nouveau client (Lambert SA)"), 1));
  Etre(kJean);
  ASSERT_TRUE(a.EcrireLog(QStringLiteral("second")));
  // The feed line was appended as a plain line, without the § that separates entries; Jean's write
  // turned the line break before it into one.
  EXPECT_EQ(Fichier(), QStringLiteral("§14:05 JD : premier§14:05 PM : Claire Roy > pour Claire seule§"
                                      "14:06 PM : Nouveau client (Lambert SA)§14:05 JD : second"));
  // The entry for Claire stays in the file but not in Jean's view, as he is neither its writer nor
  // its recipient and his initials differ.
  EXPECT_EQ(a.Log(), QStringLiteral("14:05 JD : premier\r\n14:06 PM : Nouveau client (Lambert SA)\r\n14:05 JD : second"));
  Etre(QStringLiteral("Claire Roy"));
  Tchat c(FilPartage::Chemin());
  ASSERT_TRUE(c.Rafraichir());
  EXPECT_TRUE(c.Log().contains(QStringLiteral("Claire Roy > pour Claire seule")));
}

// A missing file does not empty the view. The next write rebuilds the file from it, so the text
// starts with "14:05 JD : un" and not with §: the separator goes before the new entry only.
TEST_F(TchatTest, UnFichierEffaceAilleursRepartDeSaPropreVue) {
  Tchat a(FilPartage::Chemin());
  ASSERT_TRUE(a.EcrireLog(QStringLiteral("un")));
  ASSERT_TRUE(QFile::remove(FilPartage::Chemin()));
  EXPECT_FALSE(a.Rafraichir());
  EXPECT_EQ(a.Log(), QStringLiteral("14:05 JD : un"));
  ASSERT_TRUE(a.EcrireLog(QStringLiteral("deux")));
  EXPECT_EQ(Fichier(), QStringLiteral("14:05 JD : un§14:05 JD : deux"));
}

TEST_F(TchatTest, UnFichierQuOnNePeutReecrireGardeLEntreeMarquee) {
  Tchat a(FilPartage::Chemin());
  ASSERT_TRUE(a.EcrireLog(QStringLiteral("un")));
  ASSERT_TRUE(QFile::remove(FilPartage::Chemin()));
  // A folder where the file should be: it can be neither read nor replaced.
  ASSERT_TRUE(QDir().mkpath(FilPartage::Chemin()));
  // The failure is returned to the caller and also shown: the entry stays in the writer's view
  // with a mark, so that the text typed is not lost.
  EXPECT_FALSE(a.EcrireLog(QStringLiteral("deux")));
  EXPECT_EQ(a.Log(), QStringLiteral("14:05 JD : un\r\n(non transmis) 14:05 JD : deux"));
  // The failed write must not have removed what stands at the path.
  EXPECT_TRUE(QFileInfo(FilPartage::Chemin()).isDir());
}

TEST_F(TchatTest, LaConversationEstCoupeeAUnSautDeLigne) {
  struct Cas {
    QString texte;
    int longueur;
    QString attendu;
  };
  const QString longue(300, u'a');
  // A text that is too long keeps its end, then loses what comes before an early line break. The
  // third case has 227 characters: its last 220 begin with three b and a break, so only the 215 c
  // remain. In the fourth, the last 150 of 214 begin with 98 c, and the break after them is too
  // far along to cut at.
  const Cas cas[] = {
      {QStringLiteral("court\r\nreste"), 220, QStringLiteral("court\r\nreste")},
      {longue, 220, QString(220, u'a')},
      {QString(10, u'b') + QStringLiteral("\r\n") + QString(215, u'c'), 220, QString(215, u'c')},
      // A line break beyond the first 49 characters is not a place to cut.
      {QString(10, u'b') + QStringLiteral("\r\n") + QString(150, u'c') + QStringLiteral("\r\n") + QString(50, u'd'), 150,
       QString(98, u'c') + QStringLiteral("\r\n") + QString(50, u'd')},
  };
  for (const Cas& c : cas) EXPECT_EQ(Tchat::Couper(c.texte, c.longueur), c.attendu);

  Tchat a(FilPartage::Chemin());
  // Each entry takes 48 or 49 characters with its line break, so twelve of them overflow both the
  // writer's limit of 220 and the reader's of 250.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(a.EcrireLog(QStringLiteral("message numéro %1 d'une longue suite").arg(i)));
  EXPECT_LE(a.Log().size(), 220);
  // The cut falls between two entries, so the view begins with a whole one.
  EXPECT_TRUE(a.Log().startsWith(QStringLiteral("14:05 JD : ")));
  EXPECT_TRUE(a.Log().endsWith(QStringLiteral("numéro 11 d'une longue suite")));
  Etre(kPaul);
  Tchat b(FilPartage::Chemin());
  ASSERT_TRUE(b.Rafraichir());
  EXPECT_LE(b.Log().size(), 250);
  // More than the writer may keep, which shows that reading has a limit of its own: the last five
  // entries make 242 characters.
  EXPECT_GT(b.Log().size(), 220);
  // The file itself stays below the size at which the bottom bars delete it.
  EXPECT_LT(QFileInfo(FilPartage::Chemin()).size(), 3000);
}

// Case, a leading space or one more word turns the command into an ordinary message, and an empty
// text clears nothing either.
TEST_F(TchatTest, SeulsLesMotsExactsEffacent) {
  for (const char* mot : {"clear", "cls", "effacer"}) EXPECT_TRUE(Tchat::EstCommandeEffacer(QString::fromLatin1(mot)));
  for (const char* mot : {"Clear", "CLS", " effacer", "effacer tout", ""})
    EXPECT_FALSE(Tchat::EstCommandeEffacer(QString::fromLatin1(mot)));
}

// The colour goes from near white to orange at step 16 and back by step 31. Blue drops by 10 a
// step, from 255 to 105 at step 15, and green by 5 from 252.5; the expected values round halves to
// the even number, so 252.5 gives 252 but 247.5 gives 248.
TEST_F(TchatTest, LeClignotementSuitSesTrenteDeuxCouleurs) {
  EXPECT_EQ(EclairTchat::Couleur(0), QColor(255, 252, 255));
  EXPECT_EQ(EclairTchat::Couleur(1), QColor(255, 248, 245));
  EXPECT_EQ(EclairTchat::Couleur(2), QColor(255, 242, 235));
  EXPECT_EQ(EclairTchat::Couleur(15), QColor(255, 178, 105));
  EXPECT_EQ(EclairTchat::Couleur(16), QColor(255, 175, 100));
  EXPECT_EQ(EclairTchat::Couleur(31), QColor(255, 250, 250));
}

class InfosTchatTest : public TchatTest {
 protected:
  void SetUp() override {
    TchatTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
  }
  // Name and icon are joined so that one comparison checks the names, their icons and their order.
  static QStringList Noms() {
    QStringList noms;
    for (const InfosTchat::Destinataire& d : InfosTchat::Destinataires()) noms << d.nom + u'/' + QString::number(d.icone);
    return noms;
  }
};

TEST_F(InfosTchatTest, LesDestinatairesViennentDesEvenementsDeSoixanteJours) {
  // With no events at all, the current user is listed alone after "Tous". Once others have events
  // he is no longer added, as the second list shows.
  EXPECT_EQ(Noms(), (QStringList{QStringLiteral("Tous/5"), kJean + QStringLiteral("/1")}));
  const QDateTime maintenant = Horloge::Maintenant();
  Evenement(QStringLiteral("Sophie Lenoir"), maintenant.addDays(-59));
  Evenement(QStringLiteral("Marc O'Neil"), maintenant.addDays(10));
  Evenement(QStringLiteral("Ancien"), maintenant.addDays(-61));
  // None of these may appear as a recipient, not even the shorter "Syst" or the accented "Système
  // X".
  for (const char* nom : {"Planning", "Systeme", "Reprise", "Système X", "Syst"}) Evenement(QString::fromUtf8(nom), maintenant);
  Evenement(QString(), maintenant);
  Evenement(QStringLiteral(""), maintenant);
  EXPECT_EQ(Noms(), (QStringList{QStringLiteral("Tous/5"), QStringLiteral("Marc O'Neil/1"), QStringLiteral("Sophie Lenoir/2")}));
}

TEST_F(InfosTchatTest, EnModeRapideLaListeDesUtilisateursSert) {
  Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("Lambert & Fils"));
  // The blank, the company's own name and "Systeme" must drop out, leaving two names.
  Principale::ListeUtilisateurs = {QString(), QStringLiteral("Anne Roy"), QStringLiteral("Lambert & Fils"),
                                   QStringLiteral("Systeme"), QStringLiteral("Zoé")};
  // Would put Sophie in the list if the events were still read in this mode.
  Evenement(QStringLiteral("Sophie Lenoir"), Horloge::Maintenant());
  EXPECT_EQ(Noms(), (QStringList{QStringLiteral("Tous/5"), QStringLiteral("Anne Roy/2"), QStringLiteral("Zoé/2")}));
}

TEST_F(InfosTchatTest, LeProfilLitLeDroitDAdministrationEtLaDerniereActionDuJour) {
  DefinirLecteurTypeEvenement([](const QString& detail) -> QString { return QStringLiteral("Type de ") + detail.left(5); });
  {
    auto base = OuvrirBase();
    struct Ligne {
      const char* nom;
      const char* poste;
      const char* droits;
    };
    // The twelfth value decides: it is 1 for Anne and 0 for Luc, whose later values are 1 again.
    // Eve's list stops at three, and a missing value gives no administration right.
    for (const Ligne& l : {Ligne{"Anne Roy", "POSTE-1", "1;1;1;1;1;1;1;1;1;1;1;1;0;"},
                           Ligne{"Luc O'Brien", "POSTE-2", "1;1;1;1;1;1;1;1;1;1;1;0;1;1;"},
                           Ligne{"Eve Court", "POSTE-3", "1;1;1;"}})
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur, ComputerName, Droits) VALUES (?, ?, ?)"),
                                 {QString::fromUtf8(l.nom), QString::fromUtf8(l.poste), QString::fromUtf8(l.droits)}));
  }
  const QDateTime maintenant = Horloge::Maintenant();
  Evenement(QStringLiteral("Anne Roy"), maintenant.addSecs(-3600), QStringLiteral("Appel téléphonique vers M. Petit"));
  Evenement(QStringLiteral("Anne Roy"), maintenant.addSecs(-600), QStringLiteral("Envoi SMS \r\nBonjour"));
  // Planned for later today: its creation lies in another hour.
  Evenement(QStringLiteral("Anne Roy"), maintenant.addSecs(1800), QStringLiteral("Rendez-vous"), maintenant.addDays(-3));
  Evenement(QStringLiteral("Luc O'Brien"), maintenant.addDays(-2), QStringLiteral("Vieux"));

  const InfosTchat::Profil anne = InfosTchat::LireProfil(QStringLiteral("Anne Roy"));
  EXPECT_EQ(anne.profil, QStringLiteral("Administrateur"));
  EXPECT_EQ(anne.ordinateur, QStringLiteral("Connecté sur POSTE-1"));
  // It is 14:05: of Anne's events today, 13:55 is later than 13:05, and the one planned for 14:35
  // has not happened yet.
  EXPECT_EQ(anne.derniereAction, QStringLiteral("Dernière action à 13:55:00, Type de Envoi"));
  const InfosTchat::Profil luc = InfosTchat::LireProfil(QStringLiteral("Luc O'Brien"));
  EXPECT_EQ(luc.profil, QStringLiteral("Utilisateur"));
  // Luc's only event is two days old, and only today's count.
  EXPECT_EQ(luc.derniereAction, QStringLiteral("Pas d'action effectuée aujourd'hui"));
  EXPECT_EQ(InfosTchat::LireProfil(QStringLiteral("Eve Court")).profil, QStringLiteral("Utilisateur"));
  const InfosTchat::Profil inconnu = InfosTchat::LireProfil(QStringLiteral("Personne"));
  EXPECT_EQ(inconnu.profil, QStringLiteral("Utilisateur non enregistré"));
  EXPECT_EQ(inconnu.ordinateur, QString());
}

TEST_F(InfosTchatTest, LaFenetreEnvoieLitEtEfface) {
  Evenement(QStringLiteral("Sophie Lenoir"), Horloge::Maintenant());
  // A name that looks like markup, to check that the label shows it as typed. It also sorts before
  // Sophie, so it is item 1 and she is item 2.
  Evenement(QStringLiteral("<b>Zed</b>"), Horloge::Maintenant());
  FormTchat tchat;
  tchat.show();
  EXPECT_EQ(tchat.windowTitle(), QStringLiteral("CRM Brennix - Dialogue entre utilisateurs locaux"));
  QListWidget* liste = tchat.ListeUtilisateurs();
  ASSERT_EQ(liste->count(), 3);
  EXPECT_EQ(liste->item(0)->checkState(), Qt::Checked);
  tchat.ListeUtilisateurs_ItemClick(liste->item(1));
  EXPECT_EQ(tchat.Label5(0)->text(), QStringLiteral("  Vous écrivez à : <b>Zed</b>"));
  EXPECT_EQ(tchat.Label5(0)->textFormat(), Qt::PlainText);
  tchat.ListeUtilisateurs_ItemClick(liste->item(0));
  EXPECT_EQ(tchat.Label5(0)->text(), QStringLiteral("  Vous écrivez à : Tous"));

  // With a capital this is not the command, so it has to be sent like any message.
  tchat.MessageInstantane()->setText(QStringLiteral("Clear"));
  QTest::keyClick(tchat.MessageInstantane(), Qt::Key_Return);
  EXPECT_EQ(tchat.Log()->toPlainText(), QStringLiteral("14:05 JD : Clear"));
  EXPECT_TRUE(tchat.MessageInstantane()->text().isEmpty());

  tchat.ListeUtilisateurs_ItemClick(liste->item(2));
  EXPECT_EQ(tchat.Label5(0)->text(), QStringLiteral("  Vous écrivez à : Sophie Lenoir"));
  // Sophie is known from her event only; she has no row in Utilisateurs.
  EXPECT_EQ(tchat.Profil()->text(), QStringLiteral("Utilisateur non enregistré"));
  tchat.MessageInstantane()->setText(QStringLiteral("A bientôt"));
  tchat.ValiderSaisie_Click();
  EXPECT_EQ(Fichier(), QStringLiteral("§14:05 JD : Clear§14:05 JD : Sophie Lenoir > A bientôt"));

  // Another workstation writes: the next tick shows it and flashes.
  Etre(QStringLiteral("Sophie Lenoir"));
  ASSERT_TRUE(Fichiers::EcrireFichier(FilPartage::Chemin(), QStringLiteral("14:06 SL : Jean Dupont > Merci"), 1));
  Vieillir();
  // Back to Jean before the tick, because the view is filtered for the user of the moment.
  Etre(kJean);
  // Called directly so that the test does not wait for the timer's interval.
  tchat.Rafraichissement_Timer();
  EXPECT_EQ(tchat.Log()->toPlainText(),
            QStringLiteral("14:05 JD : Clear\n14:05 JD : Sophie Lenoir > A bientôt\n14:06 SL : Jean Dupont > Merci\n"));
  EXPECT_EQ(tchat.Eclair()->state(), QAbstractAnimation::Running);
  QTRY_COMPARE_WITH_TIMEOUT(tchat.Eclair()->state(), QAbstractAnimation::Stopped, 2000);
  // The last step of the flash is not quite white, so the background has to be put back once the
  // animation stops.
  EXPECT_EQ(tchat.Log()->palette().color(QPalette::Base), QColor(Qt::white));

  tchat.MessageInstantane()->setText(QStringLiteral("clear"));
  tchat.ValiderSaisie_Click();
  // Clearing removes the shared file itself, not only the text in this window.
  EXPECT_FALSE(QFile::exists(FilPartage::Chemin()));
  EXPECT_TRUE(tchat.Log()->toPlainText().isEmpty());
  tchat.Label5_Click();
  EXPECT_TRUE(tchat.Log()->toPlainText().isEmpty());
}

TEST_F(InfosTchatTest, FermerLaFenetreLaDechargeEtArreteLeRafraichissement) {
  Fenetres::Enregistrer(QStringLiteral("FormTchat"), [] { return new FormTchat; });
  auto* tchat = qobject_cast<FormTchat*>(Fenetres::AuPremierPlan(QStringLiteral("FormTchat")));
  ASSERT_NE(tchat, nullptr);
  EXPECT_TRUE(tchat->Rafraichissement()->isActive());
  tchat->close();
  // Closing stops the timer at once, while the window is still there to be asked. It is unloaded
  // only later, when events run, so the next check waits for that.
  EXPECT_FALSE(tchat->Rafraichissement()->isActive());
  QTRY_VERIFY_WITH_TIMEOUT(!Fenetres::EstChargee(QStringLiteral("FormTchat")), 1000);
}

}  // namespace
