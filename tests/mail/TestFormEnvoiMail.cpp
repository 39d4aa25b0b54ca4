// The composer's screen: its size on the main window, the sender, the company
// it belongs to, its preparation, the priority switch and the attachments.

#include "ComposeurTest.h"
#include "LanceurTest.h"
#include "core/Chemins.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "events/PanneauSuivi.h"
#include "mail/MailSaisi.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// The tests run the real composer, opened by the base fixture, and check it through its boxes, its
// attachment list and the folders on disk. Attachments reach it from the file dialog, from a drop
// or from a staging folder, and end up in Chemins::DossierPiecesMail(). Opening the composer
// empties that folder, so files meant to be in the list have to be put there after Ouvrir.
class FormEnvoiMailTest : public ComposeurTest {
 protected:
  // Creates the folder when needed and overwrites a file of the same name. The path is returned
  // even if the file could not be opened.
  QString Deposer(const QString& dossier, const QString& nom, const QByteArray& contenu = "x") {
    QDir().mkpath(dossier);
    const QString chemin = QDir(dossier).filePath(nom);
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly)) f.write(contenu);
    return chemin;
  }
  QStringList Listees() const { return Composeur()->File1()->Noms(); }
};

TEST_F(FormEnvoiMailTest, LaHauteurSuitLaFenetrePrincipaleEtLeComposeurYEstCentre) {
  struct Cas {
    int principale, composeur;
  };
  // Heights in twips. The gap between the two windows is 2000 in the first case and 3000 in the
  // second, so the composer does not simply follow at a fixed distance.
  for (const Cas c : {Cas{12000, 10000}, Cas{16000, 13000}}) {
    SCOPED_TRACE(c.principale);
    Fenetres::Enregistrer(QString::fromLatin1(Ecrans::Principale::Nom), [] { return new QWidget; });
    QWidget* principale = Fenetres::Charger(QString::fromLatin1(Ecrans::Principale::Nom));
    // The main window gets its geometry before the composer opens, since the composer's size and
    // position are checked right after Ouvrir.
    principale->setGeometry(100, 50, Twips::VersPixels(15000), Twips::VersPixels(c.principale));
    FormEnvoiMail* composeur = Ouvrir();
    ASSERT_TRUE(composeur);
    EXPECT_EQ(composeur->height(), Twips::VersPixels(c.composeur));
    // Centred, to within the frame the window system puts around a window.
    EXPECT_NEAR(composeur->frameGeometry().center().x(), principale->geometry().center().x(), 4);
    EXPECT_NEAR(composeur->frameGeometry().center().y(), principale->geometry().center().y(), 4);
    // Both windows are unloaded, so the next round builds a new composer against the other height.
    Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);
    Fenetres::Decharger(QString::fromLatin1(Ecrans::Principale::Nom));
  }
}

TEST_F(FormEnvoiMailTest, LeChargementEcritLExpediteurEtPrendLaSocieteAffichee) {
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("m@x.test"));
  // The company and contact must be shown before Ouvrir, as the composer takes them over while
  // loading.
  Afficher(QStringLiteral("42"), QStringLiteral("8"));
  const QString restes = Chemins::DossierPiecesMail();
  // A file left from an earlier mail: loading has to remove it, or it would go out with the next
  // message.
  Deposer(restes, QStringLiteral("ancien.pdf"));
  FormEnvoiMail* composeur = Ouvrir();
  ASSERT_TRUE(composeur);
  // The same display name as every other composer and a reply give.
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Emetteur)->text(), QStringLiteral("Martin<m@x.test>"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::NumSoc)->text(), QStringLiteral("42"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::NumContact)->text(), QStringLiteral("8"));
  EXPECT_TRUE(Fichiers(restes).isEmpty());
  EXPECT_TRUE(Listees().isEmpty());
  EXPECT_EQ(composeur->windowTitle(), QStringLiteral("Message"));
}

TEST_F(FormEnvoiMailTest, EmailSocieteNApparaitQueQuandLAdresseEstConnue) {
  // Without an address there is nothing to offer, so the link must be hidden. isHidden looks at
  // the label's own state and does not depend on its window being on screen.
  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QString());
  FormEnvoiMail* composeur = Ouvrir();
  auto* lien = composeur->findChild<QLabel*>(QStringLiteral("UtiliserMailSoc"));
  ASSERT_TRUE(lien);
  EXPECT_TRUE(lien->isHidden());
  // The link is shown or hidden on loading, so the composer is loaded again once the address is
  // set, and the label is looked up anew because the old one went with its window.
  Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);

  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QStringLiteral("contact@dupre.test"));
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Atelier Dupré"));
  composeur = Ouvrir();
  lien = composeur->findChild<QLabel*>(QStringLiteral("UtiliserMailSoc"));
  EXPECT_FALSE(lien->isHidden());
  // A click replaces the user's name and address in the sender box by those of the company, with
  // the accents of the company name kept.
  QTest::mouseClick(lien, Qt::LeftButton);
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Emetteur)->text(), QStringLiteral("L'Atelier Dupré<contact@dupre.test>"));
}

TEST_F(FormEnvoiMailTest, AfficherRepondreDemandeLAdresseUneFoisOuEcritLeNomPropre) {
  // The sender name built from this has capitals, a space for the hyphen and no accent: "Jean Marc
  // Dupre".
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jean-marc dupré"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QString());
  FormEnvoiMail* composeur = Ouvrir();
  Deposer(Chemins::DossierPiecesMail(), QStringLiteral("vieux.doc"));
  // The answer must be queued before the call, which puts its question while it runs.
  reponses->Prevoir(Reponse::Ok);
  composeur->AfficherRepondre();
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions()[0].texte,
            QStringLiteral("Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et recevoir des Messages. "
                           "Souhaitez-vous le faire maintenant ?"));
  EXPECT_EQ(reponses->Questions()[0].style, 1);
  // Accepting opens the settings at page 1. No address is entered there, so the sender keeps an
  // empty pair of brackets.
  EXPECT_EQ(TemoinParametres::pages, QList<int>{1});
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Emetteur)->text(), QStringLiteral("Jean Marc Dupre<>"));
  // vieux.doc was added after loading, so it is AfficherRepondre itself that empties the folder.
  EXPECT_TRUE(Fichiers(Chemins::DossierPiecesMail()).isEmpty());

  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jm@dupre.test"));
  composeur->AfficherRepondre();
  // The count is still one: with an address known, the second call asks nothing and only writes
  // the sender.
  EXPECT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Emetteur)->text(), QStringLiteral("Jean Marc Dupre<jm@dupre.test>"));
}

TEST_F(FormEnvoiMailTest, LaPrioriteSeBasculeSaufAvecLeClientDeMessagerie) {
  FormEnvoiMail* composeur = Ouvrir();
  // Button 5 switches the high priority on and off; the same click later has no effect once
  // TypeEnvoi is 1.
  composeur->ImageBouton_Click(5);
  EXPECT_TRUE(composeur->HautePriorite());
  composeur->ImageBouton_Click(5);
  EXPECT_FALSE(composeur->HautePriorite());
  EXPECT_TRUE(composeur->findChild<QCheckBox*>(NomsMail::FormEnvoiMail::AccuseReception)->isEnabled());
  // The composer is closed so that the new sending type is in place when the next one loads.
  Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);

  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("1"));
  composeur = Ouvrir();
  composeur->ImageBouton_Click(5);
  EXPECT_FALSE(composeur->HautePriorite());
  EXPECT_FALSE(composeur->findChild<QCheckBox*>(NomsMail::FormEnvoiMail::AccuseReception)->isEnabled());
  // The button also shows another picture, whose name is kept in the dynamic property "Image".
  EXPECT_EQ(composeur->findChild<QLabel*>(QStringLiteral("ImageBouton5"))->property("Image").toString(),
            QStringLiteral("MenuMes5MAPI"));
}

TEST_F(FormEnvoiMailTest, LeBoutonZeroOuvreLesParametresEMails) {
  Ouvrir()->ImageBouton_Click(0);
  EXPECT_EQ(TemoinParametres::pages, QList<int>{9});
}

TEST_F(FormEnvoiMailTest, UnComposeurCacheRevientAuxValeursDeChargement) {
  // Hidden and loaded, the composer neither stops the main timer nor lends
  // the next mail its company, contact or sender.
  Afficher(QStringLiteral("3"));
  FormEnvoiMail* composeur = Ouvrir();
  // The three boxes get values that differ from the loading ones, so that their reset can be seen.
  Boite(NomsMail::FormEnvoiMail::NumSoc)->setText(QStringLiteral("5"));
  Boite(NomsMail::FormEnvoiMail::NumContact)->setText(QStringLiteral("11"));
  Boite(NomsMail::FormEnvoiMail::Emetteur)->setText(QStringLiteral("Autre<autre@x.test>"));
  composeur->hide();
  // The two questions differ: EstChargee only asks whether the window exists, while FormChargee is
  // false as soon as it is hidden.
  EXPECT_FALSE(Fenetres::FormChargee(NomsMail::FormEnvoiMail::Nom));
  EXPECT_TRUE(Fenetres::EstChargee(NomsMail::FormEnvoiMail::Nom));
  // With no company shown, both numbers have to come back as -1 and not as the 3 seen on first
  // loading.
  Afficher(QString());
  // Bringing the hidden composer forward must reset it, although it was never unloaded.
  Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::NumSoc)->text(), QStringLiteral("-1"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::NumContact)->text(), QStringLiteral("-1"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Emetteur)->text(), QStringLiteral("Martin<martin@exemple.test>"));
  EXPECT_TRUE(Fenetres::FormChargee(NomsMail::FormEnvoiMail::Nom));
}

TEST_F(FormEnvoiMailTest, LeDialogueAjouteLesFichiersChoisisEtDevoileLaListe) {
  const QString a = Deposer(Dossier(QStringLiteral("docs")), QStringLiteral("devis d'été.pdf"));
  const QString b = Deposer(Dossier(QStringLiteral("docs")), QStringLiteral("plan.png"));
  FormEnvoiMail* composeur = Ouvrir();
  // While the list is hidden the top of the editor lies above 3000 twips; showing the list pushes
  // it down to 3630.
  ASSERT_LT(HautEditeur(), 3000);
  // The first file is chosen twice but may appear only once in the list and in the folder.
  fichiersChoisis = {a, b, a};
  composeur->ImageBouton_Click(2);
  EXPECT_EQ(Listees(), (QStringList{QStringLiteral("devis d'été.pdf"), QStringLiteral("plan.png")}));
  EXPECT_EQ(Fichiers(Chemins::DossierPiecesMail()), Listees());
  // The editor may take a moment to reach its place, so the event loop runs until it is there, for
  // three seconds at most.
  EXPECT_TRUE(QTest::qWaitFor([this] { return HautEditeur() == 3630; }, 3000)) << HautEditeur();
}

TEST_F(FormEnvoiMailTest, UnDialogueAnnuleDevoileQuandMemeLaListe) {
  FormEnvoiMail* composeur = Ouvrir();
  // An empty choice stands for a cancelled dialog: nothing is attached, yet the list is shown.
  fichiersChoisis.clear();
  composeur->AjouterPJ_Click();
  EXPECT_TRUE(Listees().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([this] { return HautEditeur() == 3630; }, 3000)) << HautEditeur();
}

TEST_F(FormEnvoiMailTest, LeDialoguePartDuDossierDeLaSocieteOuDuDossierPersonnel) {
  FormEnvoiMail* composeur = Ouvrir();
  // -1 means that the mail belongs to no company, so the dialog starts in the home folder.
  Boite(NomsMail::FormEnvoiMail::NumSoc)->setText(QStringLiteral("-1"));
  composeur->AjouterPJ_Click();
  // The spaces around the number are ignored, which gives the folder PJ/S12. The last check shows
  // that the folder now exists on disk.
  Boite(NomsMail::FormEnvoiMail::NumSoc)->setText(QStringLiteral(" 12 "));
  composeur->AjouterPJ_Click();
  // A number that is no number keeps the folder of the last opening.
  Boite(NomsMail::FormEnvoiMail::NumSoc)->setText(QStringLiteral("douze"));
  composeur->AjouterPJ_Click();
  const QString societe = QDir(Principale::Chemin).filePath(QStringLiteral("PJ/S12"));
  EXPECT_EQ(choixDemandes, (QStringList{QDir::homePath(), societe, societe}));
  EXPECT_TRUE(QDir(societe).exists());
}

TEST_F(FormEnvoiMailTest, SeulsLesFichiersDeposesSontJoints) {
  const QString a = Deposer(Dossier(QStringLiteral("docs")), QStringLiteral("a.txt"));
  const QString b = Deposer(Dossier(QStringLiteral("docs")), QStringLiteral("b.txt"));
  FormEnvoiMail* composeur = Ouvrir();
  QMimeData texte;
  // Plain text is not a dropped file, even when it spells the path of an existing one; only the
  // URLs of the second drop count.
  texte.setText(a);
  composeur->File1_OLEDragDrop(&texte);
  EXPECT_TRUE(Listees().isEmpty());
  QMimeData fichiers;
  fichiers.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
  composeur->File1_OLEDragDrop(&fichiers);
  EXPECT_EQ(Listees(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
  EXPECT_LT(HautEditeur(), 3000) << "a drop does not move the editor";
}

TEST_F(FormEnvoiMailTest, LaToucheSupprOteLaPieceChoisieAussitot) {
  Deposer(Dossier(QStringLiteral("docs")), QStringLiteral("a.txt"));
  FormEnvoiMail* composeur = Ouvrir();
  const QString dossier = Chemins::DossierPiecesMail();
  // The files go straight into the attachment folder, after the composer has emptied it on
  // opening.
  Deposer(dossier, QStringLiteral("a.txt"));
  Deposer(dossier, QStringLiteral("b.txt"));
  QListWidget* liste = composeur->File1();
  liste->setCurrentRow(0);
  // Releasing another key must leave the list and the selection's file alone.
  QKeyEvent autre(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(liste, &autre);
  EXPECT_EQ(Listees(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
  liste->setCurrentRow(0);
  QKeyEvent suppr(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the list and the folder can be checked at
  // once. Both must have lost a.txt: the key deletes the file itself, not just its line.
  QCoreApplication::sendEvent(liste, &suppr);
  EXPECT_EQ(Listees(), QStringList{QStringLiteral("b.txt")});
  EXPECT_EQ(Fichiers(dossier), QStringList{QStringLiteral("b.txt")});
  // With no line chosen the key has nothing to delete, and b.txt stays.
  liste->setCurrentRow(-1);
  QCoreApplication::sendEvent(liste, &suppr);
  EXPECT_EQ(Listees(), QStringList{QStringLiteral("b.txt")});
}

TEST_F(FormEnvoiMailTest, LesDocumentsPreparesArriventDansLaListe) {
  FormEnvoiMail* composeur = Ouvrir();
  const QString preparation = Chemins::DossierPiecesAEnvoyer();
  // The two files are put down in reverse alphabetical order, while the list is expected in sorted
  // order.
  Deposer(preparation, QStringLiteral("Facture 12.pdf"));
  Deposer(preparation, QStringLiteral("Devis l'été.pdf"));
  // The method is reached by the names of the screen and of the method, so both constants have to
  // match what the composer registers. The last part of the test calls it directly.
  Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::pjToSend);
  EXPECT_EQ(Listees(), (QStringList{QStringLiteral("Devis l'été.pdf"), QStringLiteral("Facture 12.pdf")}));
  EXPECT_TRUE(Fichiers(preparation).isEmpty());
  // The editor must be in place at once, without the waiting used after the file dialog. The
  // expected height goes through whole pixels and back, because a widget cannot stand on a
  // fraction of a pixel.
  EXPECT_EQ(HautEditeur(), Twips::DepuisPixels(Twips::VersPixels(3640)));
  // An empty staging folder only shows the list.
  composeur->pjToSend();
  EXPECT_EQ(Listees().size(), 2);
}

TEST_F(FormEnvoiMailTest, UnDocumentPrepareQuiNePeutPasPartirNArretePasLaReception) {
  FormEnvoiMail* composeur = Ouvrir();
  const QString dossier = Chemins::DossierPiecesMail();
  const QString preparation = Chemins::DossierPiecesAEnvoyer();
  // A file in place of the attachment folder: nothing can be moved there.
  ASSERT_TRUE(QDir(dossier).removeRecursively());
  Deposer(QFileInfo(dossier).path(), QFileInfo(dossier).fileName());
  Deposer(preparation, QStringLiteral("a.pdf"));
  Deposer(preparation, QStringLiteral("b.pdf"));
  composeur->pjToSend();
  // Both documents stay in the staging folder, so a failed move loses nothing, and the call
  // returns normally.
  EXPECT_EQ(Fichiers(preparation), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));
  EXPECT_TRUE(Listees().isEmpty());
}

TEST_F(FormEnvoiMailTest, UnDocumentPrepareRemplaceUnePieceDuMemeNom) {
  FormEnvoiMail* composeur = Ouvrir();
  // The two files share a name and differ in content, which shows whether the staged document
  // replaced the earlier one. The empty staging folder shows that it was moved and not copied.
  Deposer(Chemins::DossierPiecesMail(), QStringLiteral("devis.pdf"), "ancien");
  Deposer(Chemins::DossierPiecesAEnvoyer(), QStringLiteral("devis.pdf"), "nouveau");
  composeur->pjToSend();
  QFile f(QDir(Chemins::DossierPiecesMail()).filePath(QStringLiteral("devis.pdf")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("nouveau"));
  EXPECT_TRUE(Fichiers(Chemins::DossierPiecesAEnvoyer()).isEmpty());
}

TEST_F(FormEnvoiMailTest, LeDoubleClicOuvreLaPieceAvecLeBureau) {
  auto lanceur = std::make_shared<LanceurTest>();
  DefinirLanceur(lanceur);
  FormEnvoiMail* composeur = Ouvrir();
  Deposer(Chemins::DossierPiecesMail(), QStringLiteral("plan d'accès.pdf"));
  // The file was put into the folder behind the list's back, so the list is read again before its
  // first line is chosen.
  composeur->File1()->Rafraichir();
  composeur->File1()->setCurrentRow(0);
  composeur->File1_DblClick();
  // The launcher must receive the full path in the attachment folder, not just the name shown in
  // the list.
  EXPECT_EQ(lanceur->documents,
            QStringList{QDir(Chemins::DossierPiecesMail()).filePath(QStringLiteral("plan d'accès.pdf"))});
  // The launcher is shared by the whole program, so the test puts back what it changed.
  DefinirLanceur(nullptr);
}

}  // namespace

// Answering a mail of the follow-up opens the real composer on it: the mail's
// page in the view, its sender and subject as received, the company shown,
// and the To box emptied of what it held.
TEST_F(FormEnvoiMailTest, LaReponseAUnMailDuSuiviPrepareLeComposeur) {
  // The first line gives the sender and the second the subject; the rest is the body. The angle
  // brackets, the ampersand and the percent sign check that these texts pass unchanged into the
  // boxes and escaped into the page.
  const QString detail = QStringLiteral("Réception E-mail de : O'Neil « Jean » <jean@exemple.fr>\r\n"
                                        "Objet : <b>Devis</b> & suite ; 100 %\r\nBonjour");
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                            "Detail) VALUES (7, '2024-03-01 09:00:00', '2024-03-01 09:00:00', 'marc', ?)"),
                             {detail}));
  FormEnvoiMail* composeur = Ouvrir();
  ASSERT_TRUE(composeur);
  // An old recipient is put in so that the check below can see it disappear.
  Boite(NomsMail::FormEnvoiMail::Destinataire)->setText(QStringLiteral("ancien@exemple.fr"));
  // The panel asks for its company through these functions. The number 7 must match the NumSoc of
  // the event inserted above, or the mail would not be in the follow-up.
  PanneauSuivi suivi(SocieteSuivie{[] { return QStringLiteral("7"); }, [] { return QStringLiteral("L'Atelier"); },
                                   [] { return QStringLiteral("CLIENTS"); }, [] { return false; }, [](bool) {}});
  // A function that does nothing replaces the display of the menu, so that no popup waits for a
  // user.
  suivi.DefinirAffichageMenu([](QMenu*) {});
  suivi.resize(900, 800);
  suivi.show();
  // Fills the tree from the journal, so it has to come before the search for the mail.
  suivi.InitSuivi();
  QTreeWidgetItem* mail = nullptr;
  // Walks the whole tree and stops at the first line that names the user marc; *it is null once
  // the end is reached.
  for (QTreeWidgetItemIterator it(suivi.ListeSuivi()); *it && !mail; ++it)
    if ((*it)->text(0).contains(QStringLiteral("[marc]"))) mail = *it;
  ASSERT_TRUE(mail);
  // The click chooses the mail and the double click then answers it, so the order of these calls
  // matters.
  suivi.DefinirClicDroitSuivi(true);
  suivi.ListeSuivi_NodeClick(mail);
  suivi.ListeSuivi_DblClick();
  // The composer already open is reused; no second one is created.
  EXPECT_EQ(Fenetres::Instance(NomsMail::FormEnvoiMail::Nom), composeur);
  // The leading space is what follows the colon in the stored text, and it is kept in both the
  // sender and the subject.
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Emetteur)->text(), QStringLiteral(" O'Neil « Jean » <jean@exemple.fr>"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Sujet)->text(), QStringLiteral(" <b>Devis</b> & suite ; 100 %"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::NumSoc)->text(), QStringLiteral("7"));
  EXPECT_EQ(Boite(NomsMail::FormEnvoiMail::Destinataire)->text(), QString());
  const QDir temp(Chemins::DossierTemporairePrive());
  // The view shows DHTML.html, while the text of the mail is in email.html beside it, which is
  // read next.
  EXPECT_EQ(composeur->VueMessage()->property("url").toUrl(), QUrl::fromLocalFile(temp.filePath(QStringLiteral("DHTML.html"))));
  QFile page(temp.filePath(QStringLiteral("email.html")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  // In the page the tags of the subject are escaped, so they are displayed as text and do not turn
  // it bold.
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("Objet : &lt;b&gt;Devis&lt;/b&gt; &amp; suite ; 100 %")));
}
