// A phone's day through the real pieces: the relay site in small
// (tests/remote/relais_local.py) and the telvane program, each its own process
// on 127.0.0.1, a phone that loads pages and posts forms as a browser does,
// and the main program's poll of the change signal on the same folder.

#include "RelaisLocalLance.h"
#include "TelvaneTest.h"
#include "automation/ModMaintenance.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "remote/ModSysteme.h"

#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QUrl>

namespace {

using remote::FormRemote;

const QString kId = QStringLiteral("140503123456019");

// The values a browser posts for a form: its text fields, the first option
// of each list, the text area and the button pressed, entities read.
struct Formulaire {
  QString action;
  QList<std::pair<QString, QString>> champs;

  QString Valeur(const QString& nom) const {
    for (const auto& [cle, valeur] : champs)
      if (cle == nom) return valeur;
    return QStringLiteral("(absent)");
  }
  void Changer(const QString& nom, const QString& valeur) {
    for (auto& [cle, ancienne] : champs)
      if (cle == nom) ancienne = valeur;
  }
};

QString TexteDesEntites(const QString& html) {
  // A <pre> keeps the line breaks and blanks of a text area.
  return QTextDocumentFragment::fromHtml(QStringLiteral("<pre>") + html + QStringLiteral("</pre>")).toPlainText();
}

Formulaire LireFormulaire(const QString& page) {
  using Re = QRegularExpression;
  const auto options = Re::CaseInsensitiveOption | Re::DotMatchesEverythingOption;
  Formulaire lu;
  const auto action = Re(QStringLiteral("<form[^>]*action=\"([^\"]*)\""), options).match(page);
  lu.action = TexteDesEntites(action.captured(1));
  // Fields in the order of the page: each kind is found where it stands.
  const Re champ(QStringLiteral("<input[^>]*\\sname=\"([^\"]*)\"[^>]*\\svalue=\"([^\"]*)\"[^>]*>|"
                                "<select[^>]*\\sname=\"([^\"]*)\"[^>]*>(.*?)</select>|"
                                "<textarea[^>]*\\sname=\"([^\"]*)\"[^>]*>(.*?)</textarea>"),
                 options);
  const Re premiereOption(QStringLiteral("<option>(.*?)</option>"), options);
  for (auto trouve = champ.globalMatch(page); trouve.hasNext();) {
    const auto m = trouve.next();
    if (!m.captured(1).isEmpty()) {
      lu.champs.append({m.captured(1), TexteDesEntites(m.captured(2))});
    } else if (!m.captured(3).isEmpty()) {
      lu.champs.append({m.captured(3), TexteDesEntites(premiereOption.match(m.captured(4)).captured(1)).trimmed()});
    } else {
      lu.champs.append({m.captured(5), TexteDesEntites(m.captured(6))});
    }
  }
  return lu;
}

// The phone: one browser with its cookies, on pages sent in ISO-8859-1.
class Telephone {
 public:
  explicit Telephone(QString adresse) : m_adresse(std::move(adresse)) {
    m_reseau.setCookieJar(new QNetworkCookieJar(&m_reseau));
  }

  QString Ouvrir(const QString& chemin) { return Attendre(m_reseau.get(QNetworkRequest(Adresse(chemin)))); }

  QString Poster(const QString& chemin, const QList<std::pair<QString, QString>>& champs) {
    QByteArray corps;
    for (const auto& [nom, valeur] : champs) {
      if (!corps.isEmpty()) corps += '&';
      corps += EnLatin1(nom).toPercentEncoding() + '=' + EnLatin1(valeur).toPercentEncoding();
    }
    QNetworkRequest requete(Adresse(chemin));
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    return Attendre(m_reseau.post(requete, corps));
  }

 private:
  QUrl Adresse(const QString& chemin) const { return QUrl(m_adresse + chemin, QUrl::TolerantMode); }

  // As a browser posts a form of an ISO-8859-1 page: what the code page
  // lacks as a numeric reference.
  static QByteArray EnLatin1(const QString& texte) {
    QByteArray octets;
    for (const QChar c : texte) {
      if (c.unicode() < 256) octets += char(c.unicode());
      else octets += "&#" + QByteArray::number(c.unicode()) + ';';
    }
    return octets;
  }

  static QString Attendre(QNetworkReply* reponse) {
    QEventLoop boucle;
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    if (!reponse->isFinished()) boucle.exec();
    const QString page = QString::fromLatin1(reponse->readAll());
    reponse->deleteLater();
    return page;
  }

  QString m_adresse;
  QNetworkAccessManager m_reseau;
};

class BoutEnBoutTelvane : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    ASSERT_TRUE(m_relais.Demarrer());
    adresse = m_relais.Adresse();

    dossier = ProduitLocal();
    FormRemote::Instance().DefinirChemin(dossier);
    base = remote::OuvrirBase();
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) VALUES ('jdupont', 'POSTE-1', 'Dupont'), "
        "('zoe', 'POSTE-2', 'Zoé Lefèvre')")));
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale, CP, Ville) VALUES (35, 'Société Générale d''Études', "
        "'75002', 'Paris'), (36, 'Sociétal', '69001', 'Lyon'), (37, 'Garnier « Frères »', '', NULL)")));
  }
  void TearDown() override {
    if (m_telvane.state() != QProcess::NotRunning) {
      m_telvane.terminate();
      if (!m_telvane.waitForFinished(10000)) m_telvane.kill();
      m_telvane.waitForFinished(5000);
    }
    m_relais.Arreter();
    base.reset();
    Principale::Chemin.clear();
    TelvaneTest::TearDown();
  }

  // The telvane program serving at once (/s) for this relay and session:
  // a copy of it beside its own installation.txt (the settings of the
  // installation are read beside the program), the session in its
  // ParamWebAcces.txt.
  void LancerTelvane() {
    const QString programmes = Dossier(QStringLiteral("programmes/Telvane"));
    const QString copie = programmes + QStringLiteral("/telvane");
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRENNIX_PROGRAMME_TELVANE), copie));
    Ecrire(programmes + QStringLiteral("/installation.txt"),
           (QStringLiteral("AdresseRelais=") + adresse + QStringLiteral("\nRelaisHttpAutorise=1\n")).toUtf8());
    Ecrire(Dossier(QStringLiteral("ProgramData")) + QStringLiteral("/ParamWebAcces.txt"),
           (dossier + u'|' + adresse + QStringLiteral("dnlclimain.php?page=") + kId + QStringLiteral("&util=Dupont|") +
            kId)
               .toUtf8());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_telvane.setProcessEnvironment(environnement);
    m_telvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_telvane.start(copie, {QStringLiteral("/s")});
    ASSERT_TRUE(m_telvane.waitForStarted(10000));
  }

  QString Page(const QString& requete) {
    return QStringLiteral("dnlclimain.php?page=") + kId + QStringLiteral("&Societe=") +
           QString::fromLatin1(QUrl::toPercentEncoding(requete));
  }

  // A column of the event, read from the file.
  QVariant Colonne(const QString& colonne, qint64 num) {
    return base->Valeur(QStringLiteral("SELECT %1 FROM Evenements WHERE Num = ?").arg(colonne), {num}).valeur;
  }

  QByteArray Maj() const {
    QFile fichier(dossier + QStringLiteral("/maj.txt"));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("(absent)");
  }

  // The main program's one-second poll on the same folder: it tells which
  // company's journal changed and deletes the signal.
  QList<int> PollDuProgrammePrincipal() {
    Principale::Chemin = dossier;
    QSignalSpy modifies(&Notificateur::Instance(), &Notificateur::JournalSignale);
    VerifierMajBase();
    QList<int> societes;
    for (const QList<QVariant>& signal : modifies) societes << signal.at(0).toInt();
    return societes;
  }

  QString adresse;
  QString dossier;
  std::shared_ptr<Base> base;

 private:
  RelaisLocalLance m_relais;
  QProcess m_telvane;
};

TEST_F(BoutEnBoutTelvane, UnTelephoneChercheOuvreEtAjouteUnEvenementQueLeProgrammePrincipalVoit) {
  LancerTelvane();
  Telephone telephone(adresse);
  // The access address: the home menu, the user kept by the relay's sign-in.
  const QString accueil = telephone.Ouvrir(QStringLiteral("dnlclimain.php?page=") + kId + QStringLiteral("&util=Dupont"));
  ASSERT_TRUE(accueil.contains(QStringLiteral("T&acirc;ches"))) << qPrintable(accueil);

  // The search, folded: "SOCIETE GENERALE" finds "Société Générale d'Études" alone.
  const QString resultats = telephone.Ouvrir(Page(QStringLiteral("SOCIETE GENERALE")));
  const auto liens = QRegularExpression(QStringLiteral("Societe=reqsoc(\\d+)")).globalMatch(resultats);
  QStringList numeros;
  for (auto it = liens; it.hasNext();) numeros << it.next().captured(1);
  ASSERT_EQ(numeros, QStringList{QStringLiteral("35")}) << qPrintable(resultats);

  // The company page from its row (the link names the session only).
  const QString societe = telephone.Ouvrir(Page(QStringLiteral("reqsoc35")));
  const auto ajout = QRegularExpression(QStringLiteral("href=(dnlcliwrite\\.php\\?[^ >]+)")).match(societe);
  ASSERT_TRUE(ajout.hasMatch()) << qPrintable(societe);

  // The relay's new-entry page, then its form posted.
  const QString nouvelle = telephone.Ouvrir(ajout.captured(1));
  const Formulaire entree = LireFormulaire(nouvelle);
  ASSERT_TRUE(entree.action.startsWith(QStringLiteral("dnlcliwrite.php?"))) << qPrintable(nouvelle);
  const QString formulaire =
      telephone.Poster(entree.action, {{QStringLiteral("texte"), QStringLiteral("Appeler l'équipe demain 14h")},
                                       {QStringLiteral("OK"), QStringLiteral("Valider")}});

  // Telvane's event form, read from the company and the text.
  const Formulaire evenement = LireFormulaire(formulaire);
  const QDate demain = QDate::currentDate().addDays(1);
  EXPECT_TRUE(evenement.action.startsWith(QStringLiteral("dnlcliwritemaj.php?page=") + kId)) << qPrintable(formulaire);
  EXPECT_EQ(evenement.Valeur(QStringLiteral("NumEvt")), QStringLiteral("-1"));
  EXPECT_EQ(evenement.Valeur(QStringLiteral("Soc")), QStringLiteral("Société Générale d'Études"));
  EXPECT_EQ(evenement.Valeur(QStringLiteral("DateEvt")), demain.toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(evenement.Valeur(QStringLiteral("Heure")), QStringLiteral("14:00"));
  EXPECT_EQ(evenement.Valeur(QStringLiteral("Utilisateur")), QStringLiteral("Dupont"));
  EXPECT_EQ(evenement.Valeur(QStringLiteral("Detail")), QStringLiteral("Appeler l'équipe demain 14h"));

  // "Valider": the written event's page comes back.
  const QString page = telephone.Poster(evenement.action, evenement.champs);
  EXPECT_TRUE(page.contains(QStringLiteral("Modifier"))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("Supprimer"))) << qPrintable(page);

  ASSERT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).valeur.toInt(), 1) << "aucun évènement écrit";
  const qint64 num = base->Valeur(QStringLiteral("SELECT Num FROM Evenements")).valeur.toLongLong();
  const QString date = demain.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 14:00:00");
  EXPECT_EQ(Colonne(QStringLiteral("NumSoc"), num).toInt(), 35);
  EXPECT_EQ(Colonne(QStringLiteral("DateEvenement"), num).toString(), date);
  EXPECT_EQ(Colonne(QStringLiteral("Utilisateur"), num).toString(), QStringLiteral("Dupont"));
  EXPECT_EQ(Colonne(QStringLiteral("Detail"), num).toString(), QStringLiteral("Appeler l'équipe demain 14h"));
  // The signal names the day only.
  EXPECT_EQ(Maj(), (QStringLiteral("35;%1;").arg(num) + demain.toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral("\r\n"))
                       .toLatin1());

  EXPECT_EQ(PollDuProgrammePrincipal(), QList<int>{35});
  EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("/maj.txt")));
}

// An event changed from its page: the form of the row, the time and the
// text changed by the phone (a "|" and an apostrophe in it), written whole.
TEST_F(BoutEnBoutTelvane, UnEvenementModifieDuTelephoneEstEcritEntierEtSignale) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
      "(120, 37, '2027-06-14 09:00:00', '2027-06-01 08:00:00', 'Zoé Lefèvre', 'Rappeler M. Garnier')")));
  LancerTelvane();
  Telephone telephone(adresse);
  ASSERT_TRUE(telephone.Ouvrir(QStringLiteral("dnlclimain.php?page=") + kId + QStringLiteral("&util=Dupont"))
                  .contains(QStringLiteral("T&acirc;ches")));
  const QString evenement = telephone.Ouvrir(Page(QStringLiteral("reqevt120")));
  ASSERT_TRUE(evenement.contains(QStringLiteral("Societe=evtmaj120"))) << qPrintable(evenement);

  Formulaire formulaire = LireFormulaire(telephone.Ouvrir(Page(QStringLiteral("evtmaj120"))));
  EXPECT_EQ(formulaire.Valeur(QStringLiteral("NumEvt")), QStringLiteral("120"));
  EXPECT_EQ(formulaire.Valeur(QStringLiteral("Soc")), QStringLiteral("Garnier « Frères »"));
  EXPECT_EQ(formulaire.Valeur(QStringLiteral("DateEvt")), QStringLiteral("14/06/2027"));
  EXPECT_EQ(formulaire.Valeur(QStringLiteral("Heure")), QStringLiteral("09:00"));
  EXPECT_EQ(formulaire.Valeur(QStringLiteral("Utilisateur")), QStringLiteral("Zoé Lefèvre"));
  formulaire.Changer(QStringLiteral("Heure"), QStringLiteral("16:30"));
  formulaire.Changer(QStringLiteral("Detail"), QStringLiteral("Rappeler M. Garnier | l'après-midi"));
  const QString page = telephone.Poster(formulaire.action, formulaire.champs);
  EXPECT_TRUE(page.contains(QStringLiteral("Societe=evtmaj120"))) << qPrintable(page);

  EXPECT_EQ(Colonne(QStringLiteral("NumSoc"), 120).toInt(), 37);
  EXPECT_EQ(Colonne(QStringLiteral("DateEvenement"), 120).toString(), QStringLiteral("2027-06-14 16:30:00"));
  EXPECT_EQ(Colonne(QStringLiteral("Utilisateur"), 120).toString(), QStringLiteral("Zoé Lefèvre"));
  EXPECT_EQ(Colonne(QStringLiteral("Detail"), 120).toString(), QStringLiteral("Rappeler M. Garnier | l'après-midi"));
  EXPECT_EQ(Maj(), QByteArray("37;120;14/06/2027\r\n"));
  EXPECT_EQ(PollDuProgrammePrincipal(), QList<int>{37});
  EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("/maj.txt")));
}

}  // namespace
