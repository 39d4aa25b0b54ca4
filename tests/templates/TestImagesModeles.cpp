// Pictures of the templates: the commands of the HTML page and of the word
// processor, the replacement of local paths on saving, the remote names, and
// the upload itself to a real FTP peer (clear and FTPS) whose folder is
// served over HTTP.

#include "EnvironnementTest.h"
#include "FauxHoteEditeurHtml.h"
#include "NomCas.h"
#include "FixtureTx.h"
#include "PairFtp.h"
#include "core/BoiteSaisie.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/EnvoiImageFtp.h"
#include "templates/FormNewModeles.h"
#include "templates/ImagesLocales.h"
#include "templates/InsertionImages.h"
#include "templates/ModelesManager.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Follows a picture from the moment it is chosen to its public address. The insertion commands put
// a local path in the page or the document; on saving, RemplacerImagesLocales finds those paths
// and hands each to an upload function, which answers the address to write instead. The first
// tests pass a recording function, the later ones a real FTP peer on this machine. One convention
// joins the two halves: an upload that fails answers the path it was given, so the reference stays
// as it was.
class Images : public EnvironnementTest {
 protected:
  // Creates a real file and returns its full path, since only paths of existing files are
  // replaced. The local QFile closes on return, so the content is written by then.
  QString Fichier(const QString& nom, const QByteArray& contenu) {
    const QString chemin = Dossier(QStringLiteral("images")) + u'/' + nom;
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    return chemin;
  }
};

// --- Local paths on saving --------------------------------------------------------

struct Envois {
  // The paths in order of upload, so a test can check both which pictures were sent and how many
  // times.
  QStringList chemins;
  QString Envoyer(const QString& chemin) {
    chemins << chemin;
    // The number is the rank of the upload: the first path gives an address with "/1-", the second
    // "/2-". The long ending makes an address that outgrows the path it replaces.
    return QStringLiteral("https://images.exemple.fr/%1-une-adresse-bien-plus-longue-que-le-chemin.png").arg(chemins.size());
  }
  std::function<QString(const QString&)> Fonction() {
    // Keeps a pointer to this object, which must outlive the function.
    return [this](const QString& c) { return Envoyer(c); };
  }
};

TEST_F(Images, MemeImageDeuxFoisEnvoyeeUneFois) {
  const QString logo = Fichier(QStringLiteral("logo.png"), FixtureTx::Png(4, 4));
  // The same path appears twice, the second time in capitals and beside an apostrophe.
  const QString html = QStringLiteral("<p><img src=\"%1\"> et <IMG SRC=\"%1\" alt=\"l'équipe\"></p>").arg(logo);
  Envois envois;
  const QString resultat = RemplacerImagesLocales(html, envois.Fonction());
  EXPECT_EQ(envois.chemins, QStringList{logo});
  EXPECT_FALSE(resultat.contains(logo));
  // Both tags carry the address of upload 1, so the answer for a path is reused and not asked for
  // again.
  EXPECT_EQ(resultat.count(QStringLiteral("https://images.exemple.fr/1-")), 2);
}

// An address longer than its path pushes the later pictures on: they are
// found all the same.
TEST_F(Images, AdressesPlusLonguesNArretentPasLaMarche) {
  QStringList chemins;
  QString html = QStringLiteral("<body>");
  for (int i = 0; i < 4; ++i) {
    // The red level is 0, 40, 80 then 120, so the four files differ in content as well as in name.
    chemins << Fichier(QStringLiteral("p%1.jpg").arg(i), FixtureTx::Png(2, 2, QColor(i * 40, 0, 0)));
    html += QStringLiteral("<img src=\"%1\">").arg(chemins.last());
  }
  html += QStringLiteral("</body>");
  Envois envois;
  const QString resultat = RemplacerImagesLocales(html, envois.Fonction());
  // All four were sent, once each and in the order of the page. A search that kept positions from
  // before a replacement would lose its place.
  EXPECT_EQ(envois.chemins, chemins);
  for (const QString& chemin : chemins) EXPECT_FALSE(resultat.contains(chemin));
}

struct CasNonReconnu {
  const char* description;
  const char* html;
};

// googletest finds this by the type of its argument, so it has to stay in the namespace of
// CasNonReconnu. Failures then show the description instead of raw bytes.
void PrintTo(const CasNonReconnu& cas, std::ostream* flux) { *flux << '"' << cas.description << '"'; }

class CheminsNonReconnus : public Images, public testing::WithParamInterface<CasNonReconnu> {};

TEST_P(CheminsNonReconnus, RestentTelsQuels) {
  // The file does exist, so the single quote, the double slash and the missing closing quote are
  // refused for their form, not for want of a file.
  Fichier(QStringLiteral("la.png"), FixtureTx::Png(2, 2));
  QString html = QString::fromUtf8(GetParam().html);
  // The folder is put in without its leading slash. "/$D/la.png" thus becomes the true absolute
  // path, and "//$D/la.png" the same path with a second slash, the form of a network path.
  html.replace(QStringLiteral("$D"), Dossier(QStringLiteral("images")).mid(1));
  Envois envois;
  // The text must come back unchanged, and the upload function must not even be called.
  EXPECT_EQ(RemplacerImagesLocales(html, envois.Fonction()), html) << GetParam().description;
  EXPECT_TRUE(envois.chemins.isEmpty()) << GetParam().description;
}

INSTANTIATE_TEST_SUITE_P(
    Images, CheminsNonReconnus,
    testing::Values(CasNonReconnu{"fichier absent", "<img src=\"/$D/absent.png\">"},
                    CasNonReconnu{"lecteur absent", "<img src=\"C:\\Images\\logo.png\">"},
                    CasNonReconnu{"lecteur et barre avant", "<img src=\"C:/Images/logo.png\">"},
                    CasNonReconnu{"chemin réseau", "<img src=\"//$D/la.png\">"},
                    CasNonReconnu{"guillemet simple", "<img src='/$D/la.png'>"},
                    CasNonReconnu{"chemin relatif", "<img src=\"la.png\">"},
                    CasNonReconnu{"adresse web", "<img src=\"https://exemple.fr/la.png\">"},
                    CasNonReconnu{"sans guillemet fermant", "<img src=\"/$D/la.png"},
                    CasNonReconnu{"dossier", "<img src=\"/$D\">"}),
                         NomCas());

TEST_F(Images, EntiteDuCheminDecodeeEnvoiEchoueGardeLeChemin) {
  const QString chemin = Fichier(QStringLiteral("Logo & Cie.png"), FixtureTx::Png(3, 3));
  QString attribut = chemin;
  // Gives the path as HTML writes it, Logo &amp; Cie.png, while the file on disk is Logo &
  // Cie.png. The search has to decode the attribute to find the file, then replace the encoded
  // form.
  attribut.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
  const QString html = QStringLiteral("<img src=\"%1\">").arg(attribut);
  Envois envois;
  EXPECT_FALSE(RemplacerImagesLocales(html, envois.Fonction()).contains(attribut));
  EXPECT_EQ(envois.chemins, QStringList{chemin});
  // A failed upload answers the path: the reference stays.
  EXPECT_EQ(RemplacerImagesLocales(html, [](const QString& c) { return c; }), html);
}

// --- Remote names -------------------------------------------------------------------

TEST_F(Images, NomsDistants) {
  // Month, day, hour and minute have one digit, so the expected 20260307090531 also checks the
  // padding with zeros.
  const QDateTime instant(QDate(2026, 3, 7), QTime(9, 5, 31));
  const QByteArray a = FixtureTx::Png(2, 2, Qt::red);
  const QByteArray b = FixtureTx::Png(2, 2, Qt::blue);
  // The fingerprint is the first 12 hexadecimal digits of the SHA-256 of the content, that is 6
  // bytes.
  const QString empreinte =
      QString::fromLatin1(QCryptographicHash::hash(a, QCryptographicHash::Sha256).toHex().left(12));
  EXPECT_EQ(NomDistantImage(instant, QStringLiteral("/tmp/x.png"), a), QStringLiteral("20260307090531-") + empreinte + ".png");
  // Two pictures in the same second, or the same day of another month.
  EXPECT_NE(NomDistantImage(instant, QStringLiteral("/a/x.png"), a), NomDistantImage(instant, QStringLiteral("/b/x.png"), b));
  EXPECT_NE(NomDistantImage(instant, QStringLiteral("x.png"), a), NomDistantImage(instant.addMonths(1), QStringLiteral("x.png"), a));
  // Of the local name only the extension is kept, in lower case. Blanks and accents never reach
  // the server.
  EXPECT_TRUE(NomDistantImage(instant, QStringLiteral("Photo été.JPEG"), a).endsWith(QStringLiteral("-") + empreinte + ".jpeg"));
  // Without an extension, the name ends with the fingerprint and no dot.
  EXPECT_TRUE(NomDistantImage(instant, QStringLiteral("sans_extension"), a).endsWith(empreinte));
}

// --- Commands of the HTML page -------------------------------------------------------

struct Dialogue {
  QStringList titres;
  QStringList filtres;
  // Empty stands for a cancelled dialog, which is how each new Dialogue starts.
  std::optional<QString> reponse;
  InsertionImages::ChoixFichier Fonction() {
    // The function refers to this object, so a test can change reponse between two calls and read
    // the titles and filters afterwards.
    return [this](const QString& titre, const QString& filtre) {
      titres << titre;
      filtres << filtre;
      return reponse;
    };
  }
};

TEST_F(Images, ImageLocaleDansLaPage) {
  FauxHoteEditeurHtml hote;
  Dialogue dialogue;
  // No answer is set yet: the dialog is cancelled and the page must stay empty.
  InsertionImages::InsererImageLocale(hote, dialogue.Fonction());
  EXPECT_EQ(dialogue.filtres, QStringList{QStringLiteral("Images|*.jpg;*.png;*bmp")});
  EXPECT_EQ(dialogue.titres, QStringList{QStringLiteral("Sélection d'une image")});
  // The filter is kept in its "label|patterns" form, with semicolons, and converted only for the
  // Qt dialog.
  EXPECT_EQ(InsertionImages::FiltreQt(dialogue.filtres.first()), QStringLiteral("Images (*.jpg *.png *bmp)"));
  EXPECT_EQ(hote.document, EditeurHtml::PageVide);

  dialogue.reponse = Fichier(QStringLiteral("équipe d'été.png"), FixtureTx::Png(2, 2));
  InsertionImages::InsererImageLocale(hote, dialogue.Fonction());
  EXPECT_TRUE(hote.document.contains(QStringLiteral("<img src=\"") + *dialogue.reponse + u'"'));
  EXPECT_TRUE(JournalErreurs().isEmpty());

  // The page now lacks the imgsrc element. The failure goes to the log and the user sees no
  // message.
  hote.absentes.insert(QStringLiteral("imgsrc"));
  InsertionImages::InsererImageLocale(hote, dialogue.Fonction());
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("FormNewModeles.imgInsImage_Click")));
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

struct CasUrl {
  const char* reponse;
  bool inseree;
};

void PrintTo(const CasUrl& cas, std::ostream* flux) { *flux << '"' << cas.reponse << '"'; }

class ImageParUrl : public Images, public testing::WithParamInterface<CasUrl> {};

TEST_P(ImageParUrl, PlusDeSeptCaracteres) {
  auto saisie = RepondeurSaisieScripte::Installer();
  saisie->Prevoir(QString::fromUtf8(GetParam().reponse));
  FauxHoteEditeurHtml hote;
  InsertionImages::InsererImageParUrl(hote);
  ASSERT_EQ(saisie->Questions().size(), 1);
  EXPECT_EQ(saisie->Questions()[0].invite, QStringLiteral("URL de l'image"));
  EXPECT_EQ(saisie->Questions()[0].titre, QStringLiteral("Insertion d'une image par URL"));
  EXPECT_EQ(saisie->Questions()[0].defaut, QStringLiteral("HTTP://"));
  EXPECT_EQ(hote.document.contains(QStringLiteral("<img src=\"") + QString::fromUtf8(GetParam().reponse) + u'"'),
            GetParam().inseree);
  // On a refusal the page function is not called at all, which the content alone would not show.
  EXPECT_EQ(hote.appels.contains(QStringLiteral("InsertImage()")), GetParam().inseree);
  // The scripted answers are installed for the whole program, so they are removed before the next
  // test.
  DefinirRepondeurSaisie(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Images, ImageParUrl,
                         testing::Values(CasUrl{"", false}, CasUrl{"HTTP://", false}, CasUrl{"http://a", true},
                                         CasUrl{"https://exemple.fr/logo.png", true}, CasUrl{"pas une adresse", true}),
                         NomCas());

// --- The word processor ---------------------------------------------------------------------

TEST_F(Images, ImageDansLeTraitementTexte) {
  DocumentTx document;
  document.SetText(QStringLiteral("Avant "));
  document.SetSelStart(-1);
  Dialogue dialogue;
  InsertionImages::TxInsererImage(document, dialogue.Fonction());
  EXPECT_EQ(dialogue.titres, QStringList{QStringLiteral("Insert Image")});
  EXPECT_EQ(dialogue.filtres, QStringList{DocumentTx::ImageFilters()});
  // Here a cancelled dialog is reported to the user. The path is empty, which leaves ": ." in the
  // message.
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Problème lors de l'insertion: . Error Sélection annulée.")});

  // The extension is right but the content is not a picture, so the refusal comes from reading the
  // file.
  dialogue.reponse = Fichier(QStringLiteral("faux.png"), QByteArray("pas une image"));
  InsertionImages::TxInsererImage(document, dialogue.Fonction());
  ASSERT_EQ(reponses->Textes().size(), 2);
  EXPECT_TRUE(reponses->Textes()[1].startsWith(QStringLiteral("Problème lors de l'insertion: ") + *dialogue.reponse +
                                               QStringLiteral(". Error ")));
  EXPECT_EQ(document.Text(), QStringLiteral("Avant "));

  dialogue.reponse = Fichier(QStringLiteral("vraie.png"), FixtureTx::Png(8, 6));
  InsertionImages::TxInsererImage(document, dialogue.Fonction());
  EXPECT_EQ(reponses->Textes().size(), 2);
  // "Avant " has 6 characters and the picture counts as one more. A failed insertion would have
  // left 6.
  EXPECT_EQ(document.Text().size(), 7);
}

// --- The upload --------------------------------------------------------------------------------

QByteArray Telecharger(const QString& adresse) {
  QNetworkAccessManager reseau;
  QNetworkReply* reponse = reseau.get(QNetworkRequest(QUrl(adresse)));
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  boucle.exec();
  const QByteArray octets = reponse->error() == QNetworkReply::NoError ? reponse->readAll() : QByteArray();
  reponse->deleteLater();
  return octets;
}

// A port on 127.0.0.1 where nothing listens.
int PortFerme() {
  QTcpServer serveur;
  // The system picks a free port. The server closes when it goes out of scope, so the number
  // returned no longer has a listener.
  serveur.listen(QHostAddress::LocalHost);
  return serveur.serverPort();
}

class Envoi : public Images {
 protected:
  void SetUp() override {
    Images::SetUp();
    // The clock is frozen so that the name computed by a test equals the one computed during the
    // upload; a change of second between the two would make them differ.
    Horloge::Fixer(QDateTime(QDate(2026, 12, 7), QTime(9, 5, 31)));
  }
  // Settings that work as they are, in clear FTP. The failure tests start from them and spoil one
  // value, so the cause of each refusal is known.
  HebergementImages Hebergement(const PairFtp& pair) {
    HebergementImages h;
    h.hote = pair.Hote();
    h.compte = PairFtp::Utilisateur();
    h.motDePasse = PairFtp::MotDePasse();
    h.adressePublique = pair.AdressePublique();
    h.delaiS = 10;
    return h;
  }
};

TEST_F(Envoi, DeposeEtServiParLAdressePublique) {
  // The second argument tells whether the peer demands TLS.
  PairFtp pair(Dossier(QStringLiteral("ftp")), false);
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  const QByteArray octets = FixtureTx::Png(16, 16, Qt::darkGreen);
  const QString chemin = Fichier(QStringLiteral("bannière d'été.png"), octets);
  const QString adresse = EnvoyerImageFtp(chemin, Hebergement(pair));
  const QString nom = NomDistantImage(Horloge::Maintenant(), chemin, octets);
  // The name is joined to the public address with no separator, so the address has to bring its
  // own final slash.
  EXPECT_EQ(adresse, pair.AdressePublique() + nom);
  EXPECT_TRUE(reponses->Textes().isEmpty()) << reponses->Textes().join(u'|').toStdString();
  QFile depose(pair.Racine() + u'/' + nom);
  ASSERT_TRUE(depose.open(QIODevice::ReadOnly));
  EXPECT_EQ(depose.readAll(), octets);
  // Reads the picture back through HTTP, which proves that the returned address leads to the file
  // deposited by FTP.
  EXPECT_EQ(Telecharger(adresse), octets);
}

struct CasEchec {
  const char* description;
  // Changes one setting of an otherwise valid account.
  std::function<void(HebergementImages&)> modifier;
  // Only the beginning is compared, since what follows can vary, such as the port of a refused
  // connection.
  const char* debutMessage;
};

void PrintTo(const CasEchec& cas, std::ostream* flux) { *flux << '"' << cas.description << '"'; }

class EchecsEnvoi : public Envoi, public testing::WithParamInterface<CasEchec> {};

TEST_P(EchecsEnvoi, MessageEtCheminGarde) {
  PairFtp pair(Dossier(QStringLiteral("ftp")), false);
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  const QString chemin = Fichier(QStringLiteral("logo.png"), FixtureTx::Png(4, 4));
  HebergementImages h = Hebergement(pair);
  GetParam().modifier(h);
  // The path itself is the answer to a failure, which makes the caller keep the local reference.
  EXPECT_EQ(EnvoyerImageFtp(chemin, h), chemin) << GetParam().description;
  ASSERT_EQ(reponses->Textes().size(), 1) << GetParam().description;
  EXPECT_TRUE(reponses->Textes()[0].startsWith(QString::fromUtf8(GetParam().debutMessage)))
      << reponses->Textes()[0].toStdString();
  // Neither the message nor the log may show the password, even when the login is what failed.
  EXPECT_FALSE(reponses->Textes()[0].contains(PairFtp::MotDePasse()));
  EXPECT_FALSE(JournalErreurs().contains(PairFtp::MotDePasse()));
  EXPECT_TRUE(QDir(pair.Racine()).isEmpty());
}

// The first two cases fail at the server, while connecting or logging in. The others are settings
// refused with their own message: a host with a path in it, an empty host, and a public address
// with a quote, which would close the src attribute it is written in.
INSTANTIATE_TEST_SUITE_P(
    Envoi, EchecsEnvoi,
    testing::Values(
        CasEchec{"connexion refusée",
                 [](HebergementImages& h) { h.hote = QStringLiteral("127.0.0.1:%1").arg(PortFerme()); },
                 "Connexion au serveur FTP 127.0.0.1:"},
        CasEchec{"mauvais mot de passe", [](HebergementImages& h) { h.motDePasse = QStringLiteral("zz999999"); },
                 "Connexion au serveur FTP 127.0.0.1:"},
        CasEchec{"hôte piégé", [](HebergementImages& h) { h.hote = QStringLiteral("127.0.0.1/../etc"); },
                 "Adresse du serveur FTP invalide"},
        CasEchec{"aucun hébergement", [](HebergementImages& h) { h.hote.clear(); },
                 "Aucun hébergement d'images n'est paramétré"},
        CasEchec{"adresse publique piégée",
                 [](HebergementImages& h) { h.adressePublique = QStringLiteral("http://x.fr/\" onerror=\"alert(1)"); },
                 "L'adresse publique de l'hébergement d'images n'est pas une adresse web"}),
                         NomCas());

TEST_F(Envoi, FtpsQuandLeParametreLeDemande) {
  PairFtp pair(Dossier(QStringLiteral("ftps")), true);
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  const QString chemin = Fichier(QStringLiteral("logo.png"), FixtureTx::Png(4, 4));
  HebergementImages h = Hebergement(pair);
  // The peer demands TLS: in the clear the login is refused.
  EXPECT_EQ(EnvoyerImageFtp(chemin, h), chemin);
  EXPECT_EQ(reponses->Textes().size(), 1);
  // Over TLS, a certificate the client cannot check is refused too.
  h.tls = true;
  EXPECT_EQ(EnvoyerImageFtp(chemin, h), chemin);
  EXPECT_EQ(reponses->Textes().size(), 2);
  // Naming the peer's own certificate as the authority is what lets the check succeed. The message
  // count therefore stays at 2 after this third attempt.
  h.fichierAutorites = pair.Certificat();
  const QString adresse = EnvoyerImageFtp(chemin, h);
  EXPECT_TRUE(adresse.startsWith(pair.AdressePublique())) << adresse.toStdString();
  EXPECT_EQ(reponses->Textes().size(), 2) << reponses->Textes().join(u'|').toStdString();
  // One file for three attempts: the two refused ones left nothing on the server.
  EXPECT_EQ(QDir(pair.Racine()).entryList(QDir::Files).size(), 1);
}

// Saving an e-mail template: its local pictures go to the host named by the
// settings, the stored row holds the public address.
TEST_F(Envoi, EnregistrementDUnEmail) {
  ASSERT_TRUE(NouvelleBase());
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  PairFtp pair(Dossier(QStringLiteral("ftp")), false);
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  // The window reads its hosting from these settings when it saves, so they must be in place
  // before Valider().
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesHote"), pair.Hote());
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesCompte"), PairFtp::Utilisateur());
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesMotDePasse"), PairFtp::MotDePasse());
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesAdresse"), pair.AdressePublique());
  const QString logo = Fichier(QStringLiteral("logo.png"), FixtureTx::Png(5, 5));
  // This path is never created, so it must go through the save unchanged.
  const QString absent = Dossier(QStringLiteral("images")) + QStringLiteral("/absent.png");

  auto h = std::make_unique<FauxHoteEditeurHtml>();
  // Taken before the window becomes the owner of the host, and valid as long as fenetre lives.
  FauxHoteEditeurHtml* hote = h.get();
  FormNewModeles fenetre(std::move(h), std::make_unique<FausseSurfaceTx>());
  fenetre.show();
  fenetre.findChild<QLineEdit*>(QStringLiteral("Modele"))->setText(QStringLiteral("Vœux d'été"));
  fenetre.findChild<QLineEdit*>(QStringLiteral("Sujet"))->setText(QStringLiteral("Bonnes vacances"));
  // The logo is there twice and the absent file once. Passing both values in one arg call fills
  // all the marks together, so a % in a path is not taken for another mark.
  hote->document = QStringLiteral("<html><head><title></title></head><body><img src=\"%1\"><img src=\"%2\"><img src=\"%1\">"
                                  "</body></html>")
                       .arg(logo, absent);
  fenetre.Valider();

  EXPECT_TRUE(reponses->Textes().isEmpty()) << reponses->Textes().join(u'|').toStdString();
  const std::unique_ptr<Modele> stocke = ChargerModele(QStringLiteral("Vœux d'été"));
  ASSERT_NE(stocke, nullptr);
  // The frozen clock and a picture drawn again with the same size give the same name as the upload
  // did.
  const QString adresse = pair.AdressePublique() + NomDistantImage(Horloge::Maintenant(), logo, FixtureTx::Png(5, 5));
  EXPECT_EQ(stocke->Contenu().count(adresse), 2) << stocke->Contenu().toStdString();
  EXPECT_TRUE(stocke->Contenu().contains(absent));
  EXPECT_FALSE(stocke->Contenu().contains(logo));
  EXPECT_EQ(QDir(pair.Racine()).entryList(QDir::Files).size(), 1);
  // The open page receives the address too, so what is shown agrees with the stored row.
  EXPECT_TRUE(hote->document.contains(adresse));
}

// The picture commands of the window run from their labels and pictures.
TEST_F(Images, CommandesDeLaFenetre) {
  ASSERT_TRUE(NouvelleBase());
  auto h = std::make_unique<FauxHoteEditeurHtml>();
  FauxHoteEditeurHtml* hote = h.get();
  FormNewModeles fenetre(std::move(h), std::make_unique<FausseSurfaceTx>());
  Dialogue dialogue;
  dialogue.reponse = Fichier(QStringLiteral("a.png"), FixtureTx::Png(2, 2));
  // Replaces the file dialog; the same picture is answered at each call.
  fenetre.ChoisirImage = dialogue.Fonction();
  fenetre.show();
  for (const char* nom : {"lblInsImg", "imgInsImage"}) {
    auto* commande = fenetre.findChild<QLabel*>(QString::fromLatin1(nom));
    ASSERT_NE(commande, nullptr) << nom;
    ASSERT_TRUE(commande->isVisible()) << nom;
    QTest::mouseClick(commande, Qt::LeftButton);
  }
  // The label and the picture beside it run the same command, so two clicks insert two pictures.
  EXPECT_EQ(hote->document.count(QStringLiteral("<img src=\"") + *dialogue.reponse), 2);
  auto saisie = RepondeurSaisieScripte::Installer();
  saisie->Prevoir(QStringLiteral("https://exemple.fr/un.png"));
  saisie->Prevoir(QStringLiteral("HTTP://"));
  for (const char* nom : {"lblInsImgUrl", "imgInsImageUrl"})
    QTest::mouseClick(fenetre.findChild<QLabel*>(QString::fromLatin1(nom)), Qt::LeftButton);
  EXPECT_EQ(saisie->Questions().size(), 2);
  EXPECT_EQ(hote->document.count(QStringLiteral("https://exemple.fr/un.png")), 1);
  DefinirRepondeurSaisie(nullptr);
}

}  // namespace
