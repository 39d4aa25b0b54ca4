#include "mail/Numerotation.h"

#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/ModTelephone.h"
#include "settings/NomsParametres.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QUrl>

namespace {

// How long the desktop's link opener may take to say whether a handler
// accepted the link.
constexpr int kDelaiOuvertureMs = 15000;

const QString kNonConfigure = QStringLiteral(
    "Vous n'avez pas configuré le numéroteur téléphonique. Souhaitez vous le faire maintenant ?");
const QString kTelephonieInactive = QStringLiteral(
    "Impossible de lancer votre logiciel de téléphonie. Vérifiez qu'il est bien actif sur votre poste");
const QString kErreurCommande = QStringLiteral("Erreur lors du lancement de la commande ");

// The number as international digits, without anything a command or a URL
// could read as syntax.
QString ChiffresANumeroter(const QString& numero) {
  QString chiffres;
  for (QChar c : FormaterNumero(numero, FormeNumero::Numerotation)) {
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#') chiffres += c;
  }
  return chiffres;
}

bool OuvrirLien(const QString& schema, const QString& numero) {
  return LanceurCourant().Executer({QStringLiteral("xdg-open"), {schema + u':' + numero}}, kDelaiOuvertureMs) == 0;
}

bool ParLien(const QString& numero) {
  if (OuvrirLien(QStringLiteral("tel"), numero)) return true;
  if (OuvrirLien(QStringLiteral("lync15"), numero)) return true;
  AfficherMessage(kTelephonieInactive, 0);
  return false;
}

// What the cutting of a command line would misread: it knows double quotes
// only, so an apostrophe outside them would stay in an argument and a quote
// left open would swallow the rest of the line. Empty when the line reads
// as written.
QString QuotesIllisibles(const QString& ligne) {
  bool entreGuillemets = false;
  for (const QChar c : ligne) {
    if (c == u'"') entreGuillemets = !entreGuillemets;
    else if (c == u'\'' && !entreGuillemets)
      return QStringLiteral(": les apostrophes ne délimitent pas les arguments de la ligne de commande ; entourez de "
                            "guillemets (\") un chemin ou un argument qui contient des espaces.");
  }
  if (entreGuillemets) return QStringLiteral(": un guillemet (\") de la ligne de commande n'est pas fermé.");
  return QString();
}

// The command line is cut into its program and arguments first; the
// placeholder is replaced inside each argument.
bool ParCommande(const QString& ligne, const QString& numero) {
  if (const QString faute = QuotesIllisibles(ligne); !faute.isEmpty()) {
    AfficherMessage(kErreurCommande + faute, 0);
    return false;
  }
  QStringList arguments = QProcess::splitCommand(ligne);
  if (arguments.isEmpty()) {
    AfficherMessage(kErreurCommande + QStringLiteral(": la ligne de commande est vide."), 0);
    return false;
  }
  for (QString& argument : arguments) argument.replace(QStringLiteral("#numero#"), numero);
  const QString programme = arguments.takeFirst();
  if (!LanceurCourant().Demarrer({programme, arguments})) {
    AfficherMessage(kErreurCommande + QStringLiteral(": le programme « %1 » est introuvable ou ne peut pas être exécuté.")
                                          .arg(programme),
                    0);
    return false;
  }
  return true;
}

QNetworkAccessManager& Reseau() {
  static QNetworkAccessManager* reseau = new QNetworkAccessManager;
  return *reseau;
}

// The request is sent without waiting for the server's answer.
bool ParRequete(QString adresse, const QString& numero) {
  adresse.replace(QStringLiteral("#mobile#"), QString());
  adresse.replace(QStringLiteral("#message#"), QString());
  adresse.replace(QStringLiteral("#numero#"), QString::fromLatin1(QUrl::toPercentEncoding(numero)));
  const QUrl url(adresse, QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) return false;
  QNetworkReply* reponse = Reseau().get(QNetworkRequest(url));
  QObject::connect(reponse, &QNetworkReply::finished, reponse, &QObject::deleteLater);
  return true;
}

}  // namespace

bool Numeroter(const QString& numero) {
  const GroupeParametres& perso = Principale::Perso;
  const int ligneDeCommande = perso.Coche(QStringLiteral("UtiliserXLite"));
  const int lienTel = perso.Coche(QStringLiteral("UtiliserSkype"));
  const int numeroteur = perso.Coche(QStringLiteral("Numeroteur"));
  if (ligneDeCommande == 0 && lienTel == 0 && numeroteur == 0) {
    if (AfficherMessage(kNonConfigure, 1) == 1) {
      Fenetres::Charger(NomsParametres::FormParametres::Nom);
      Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 5);
    }
    return false;
  }
  const QString chiffres = ChiffresANumeroter(numero);
  if (lienTel == 1) return ParLien(chiffres);
  if (ligneDeCommande == 0) return false;
  const QString ligne = perso.Texte(QStringLiteral("LDCommande"));
  if (ligne.contains(u"http")) return ParRequete(ligne, chiffres);
  return ParCommande(ligne, chiffres);
}
