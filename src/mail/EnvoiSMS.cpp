/*
 * Sends a text message to a contact either through a provider's web address or as a mail to an SMS
 * mail address, and files it in the journal. LireContact, the template functions and Compteur
 * prepare what the sending screen shows; Envoyer then picks the channel from the settings. Both
 * channels fill number marks in a configured template, with percent-encoding for the web address
 * and plain text for the mail. Soumettre waits for the provider's answer, so the calling code
 * resumes only once it is there or the time is up.
 */
#include "mail/EnvoiSMS.h"

#include "core/JournalEvenements.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/FusionDocuments.h"
#include "core/Systeme.h"
#include "core/TraitementChaines.h"
#include "mail/ModEmails.h"
#include "core/ModTelephone.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace EnvoiSMS {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString SansBlancs(QString texte) { return texte.remove(u' '); }

// Gives -1 for an empty, non-numeric or too large text, so callers need no separate error path: "
// 12 " gives 12 and "12a" gives -1.
qint32 Nombre(const QString& texte) {
  bool ok = false;
  const qint32 n = texte.trimmed().toInt(&ok);
  return ok ? n : -1;
}

// The three number placeholders of every template, with the value each
// takes once passed through the channel's escaping.
QString RemplirNumeros(QString modele, const QString& numero, const std::function<QString(const QString&)>& echapper) {
  const QString international = FormaterNumero(numero, FormeNumero::Numerotation);
  // Swaps the first two characters for "+": if the dialling form is "0033612345678", this gives
  // "+33612345678".
  const QString international2 = u'+' + international.mid(2);
  // The closing "#" is part of the mark, so this replacement cannot touch "#mobileint2#".
  modele.replace(QStringLiteral("#mobileint#"), echapper(international));
  modele.replace(QStringLiteral("#mobileint2#"), echapper(international2));
  return modele;
}

// Encodes "&", "=", "#" and "+" too, so a value cannot end its parameter early. The result is
// plain ASCII, which fromLatin1 keeps intact.
QString Encoder(const QString& valeur) { return QString::fromLatin1(QUrl::toPercentEncoding(valeur)); }

QString TexteReponse(QNetworkReply& reponse) {
  const QByteArray corps = reponse.readAll();
  const QString type = reponse.header(QNetworkRequest::ContentTypeHeader).toString().toLower();
  QString jeu = QStringLiteral("utf-8");
  const qsizetype position = type.indexOf(QStringLiteral("charset="));
  // Takes what follows "charset=" up to the next ";" and drops quotes: text/html;
  // charset="iso-8859-1" gives iso-8859-1. A name the decoder does not know falls back to UTF-8
  // below.
  if (position >= 0) jeu = type.mid(position + 8).section(u';', 0, 0).trimmed().remove(u'"');
  QStringDecoder decodeur(jeu.toLatin1().constData());
  if (!decodeur.isValid()) decodeur = QStringDecoder(QStringDecoder::Utf8);
  const QString texte = decodeur(corps);
  // A page counts as HTML by its declared type or by a leading "<", which catches providers that
  // send markup under another type.
  if (type.contains(QStringLiteral("html")) || texte.trimmed().startsWith(u'<')) return Systeme::HtmlVersTexte(texte).trimmed();
  return texte;
}

}  // namespace

QString NumeroMobile(const QString& mobile, const QString& telephone) {
  QString numero = SansBlancs(FormaterNumero(mobile, FormeNumero::Exportation));
  // The telephone stands in only when no mobile number results and its stored text contains "336",
  // as in "33612345678". The test reads the text before any formatting.
  if (numero.isEmpty() && telephone.contains(QStringLiteral("336")))
    numero = SansBlancs(FormaterNumero(telephone, FormeNumero::Exportation));
  return numero;
}

std::optional<Contact> LireContact(const QString& numContact) {
  auto base = OuvrirBase();
  if (!base) return std::nullopt;
  Enregistrements rs = base->OuvrirEnregistrements(
      QStringLiteral("SELECT NumSoc, Prenom, Nom, Mobile, Telephone FROM Contacts WHERE Num = ?"),
      {QVariant::fromValue<qint64>(Nombre(numContact))});
  // A failed query and an unknown contact both give no value, like a database that cannot be
  // opened.
  if (!rs.EstOuvert() || rs.EstFin()) return std::nullopt;
  Contact contact{rs.Texte(QStringLiteral("NumSoc")), rs.Texte(QStringLiteral("Prenom")), rs.Texte(QStringLiteral("Nom")),
                  NumeroMobile(rs.Texte(QStringLiteral("Mobile")), rs.Texte(QStringLiteral("Telephone")))};
  return contact;
}

QString Titre(const Contact& contact) {
  return QStringLiteral("Envoi SMS à ") + contact.prenom + u' ' + contact.nom + QStringLiteral(" (") + contact.numero +
         u')';
}

QString Compteur(const QString& message) {
  QString texte = message;
  texte.replace(kCRLF, QStringLiteral("\n"));
  // A line break counts as two characters: "ab\r\ncd" becomes five characters with one break, so
  // the length is 6 and 154 remain. Converting the CR LF pairs first makes both kinds of line end
  // count alike.
  const qsizetype longueur = texte.size() + texte.count(u'\n');
  const qsizetype reste = 160 - longueur;
  // A negative rest drops the blank because its minus sign takes that place.
  return QStringLiteral("Caractères restants :") + (reste >= 0 ? QStringLiteral(" ") : QString()) +
         QString::number(reste);
}

QStringList NomsModeles() {
  QStringList noms;
  auto base = OuvrirBase();
  if (!base) return noms;
  Enregistrements rs = base->OuvrirEnregistrements(
      QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = '6' ORDER BY NomModele"));
  // A row without a name could not be chosen: it is not offered.
  for (; rs.EstOuvert() && !rs.EstFin(); rs.Suivant()) {
    const QString nom = rs.Texte(QStringLiteral("NomModele"));
    if (!nom.isEmpty()) noms << nom;
  }
  return noms;
}

QString ContenuModele(const QString& nom, const QString& numSoc, const QString& numContact) {
  auto base = OuvrirBase();
  if (!base) return QString();
  const ValeurLue contenu =
      base->Valeur(QStringLiteral("SELECT Contenu FROM Modeles WHERE NomModele = ? LIMIT 1"), {nom});
  // An unknown template gives an empty text, as does a database that cannot be opened.
  if (!contenu.Trouvee()) return QString();
  return FusionDocuments::FusionnerTexte(contenu.valeur.toString(), Nombre(numSoc), Nombre(numContact), 0);
}

QString RemplirModeleUrl(const QString& modele, const QString& numero, const QString& message) {
  QString url = modele;
  url.replace(QStringLiteral("#mobile#"), Encoder(numero));
  // The message goes in before the international marks are replaced, yet a "#mobileint#" typed by
  // the user stays as text: encoding has already turned its "#" into "%23".
  url.replace(QStringLiteral("#message#"), Encoder(message));
  return RemplirNumeros(url, numero, Encoder);
}

// Same number marks as the web address but without encoding, since the result is a mail address or
// a subject.
QString RemplirModeleEmail(const QString& modele, const QString& numero) {
  QString texte = modele;
  texte.replace(QStringLiteral("#mobile#"), numero);
  return RemplirNumeros(texte, numero, [](const QString& valeur) { return valeur; });
}

QString DetailPasserelle(const QString& message, const QString& reponse) {
  return DetailEmail(message) + kCRLF + reponse;
}

QString DetailEmail(const QString& message) {
  // Apostrophes become blanks in the journal text only: "l'heure" is filed as "l heure", while the
  // message itself is sent unchanged.
  return QStringLiteral("Envoi SMS ") + kCRLF + QString(message).replace(u'\'', u' ');
}

bool EcrireEvenement(const QString& numSoc, const QString& detail) {
  // A contact without company files its message under company 0, as calls do.
  bool ecrit = false;
  if (auto base = OuvrirBase()) {
    const QString maintenant = Horloge::MaintenantTexteBase();
    JournalEvenements::Entree entree;
    // Nombre gives -1 for an empty company number, and qMax turns that into 0.
    entree.numSoc = qMax(0, Nombre(numSoc));
    entree.dateEvenement = maintenant;
    entree.dateCreation = maintenant;
    entree.utilisateur = Principale::Utilisateur();
    entree.detail = detail;
    entree.dtMAJ = maintenant;
    ecrit = JournalEvenements::Ajouter(*base, entree).has_value();
  }
  // Runs on both paths, after base has gone out of scope at the closing brace.
  FermerConnexion();
  return ecrit;
}

QString Expediteur() {
  return TraitementChaines::NomPropre(TraitementChaines::NormaliserTexte(Principale::Utilisateur())) + u'<' +
         Principale::Texte(QStringLiteral("MonEmail")) + u'>';
}

namespace {
// One value for the whole program, in milliseconds. Soumettre reads it once at its start, so a
// change applies from the next request on.
int& Delai() {
  static int delai = 30000;
  return delai;
}
}  // namespace

void DefinirDelaiPasserelle(int delaiMs) { Delai() = delaiMs; }

// Blocks its caller but runs a local event loop, so timers and user input are still handled in the
// meantime and other code may run before it returns.
RetourPasserelle Soumettre(const QUrl& url) {
  const int delaiMs = Delai();
  QNetworkAccessManager acces;
  QNetworkRequest requete(url);
  requete.setTransferTimeout(delaiMs);
  QNetworkReply* reponse = acces.get(requete);
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  // The transfer timeout covers a silent peer; this one a peer that trickles.
  QTimer garde;
  garde.setSingleShot(true);
  QObject::connect(&garde, &QTimer::timeout, reponse, &QNetworkReply::abort);
  // One second longer than the transfer timeout, so that a silent peer meets that one first. The
  // abort also emits finished, which ends the loop.
  garde.start(delaiMs + 1000);
  // A reply that has already finished will not emit the signal again; entering the loop then would
  // wait for nothing.
  if (!reponse->isFinished()) boucle.exec();
  RetourPasserelle retour;
  // An HTTP status means a page came back, whatever it says.
  retour.recu = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  // Even a 404 or 500 page is received and its text returned; erreur is filled only when no HTTP
  // status arrived, for instance after a failed connection.
  if (retour.recu) {
    retour.texte = TexteReponse(*reponse);
  } else {
    retour.erreur = reponse->errorString();
  }
  delete reponse;
  return retour;
}

void OuvrirParametresSMS() {
  constexpr int kPageTelephonie = 5;
  // The dialog is loaded first so that the method call below finds it.
  Fenetres::Charger(kParametres);
  Fenetres::Appeler(kParametres, NomsParametres::FormParametres::AfficherParam, kPageTelephonie);
}

namespace {

void EnvoyerParPasserelle(const QString& modeleUrl, const Envoi& envoi) {
  // The expanded address carries the gateway's key: it is never shown or logged.
  const QUrl url(RemplirModeleUrl(modeleUrl, envoi.numero, envoi.message), QUrl::TolerantMode);
  const RetourPasserelle retour = Soumettre(url);
  // Without an answer nothing is filed in the journal. Any answer is filed with its text, because
  // only that text tells what the provider did.
  if (!retour.recu) {
    AfficherMessage(QStringLiteral("Le SMS n'a pas pu être transmis à la passerelle : ") + retour.erreur);
    return;
  }
  AfficherMessage(QStringLiteral("Requête soumise.\r\nRetour du fournisseur : ") + retour.texte, 0);
  (void)EcrireEvenement(envoi.numSoc, DetailPasserelle(envoi.message, retour.texte));
}

void EnvoyerParEmail(const QString& modeleAdresse, const Envoi& envoi) {
  const QString adresse = RemplirModeleEmail(modeleAdresse, envoi.numero);
  const QString sujet = RemplirModeleEmail(Principale::Texte(QStringLiteral("ObjetSMS")), envoi.numero);
  // The journal entry and the confirmation depend on this result; a refused mail leaves neither.
  if (!EnvoyerEmail(Expediteur(), adresse, QString(), QString(), sujet, envoi.message, envoi.message, QString())) return;
  (void)EcrireEvenement(envoi.numSoc, DetailEmail(envoi.message));
  AfficherMessage(QStringLiteral("SMS envoyé"), 0);
}

}  // namespace

// False comes back in one case only, a gateway address without the message mark. True does not
// mean that the message went out: it also covers missing settings, an empty message or number, and
// a channel that failed after telling the user.
bool Envoyer(const Envoi& envoi) {
  const QString modeleUrl = Principale::Texte(QStringLiteral("UrlSMS"));
  const QString modeleAdresse = Principale::Texte(QStringLiteral("EmailSMS"));
  if (modeleUrl.isEmpty() && modeleAdresse.isEmpty()) {
    if (AfficherMessage(QStringLiteral("Vous n'avez pas configuré l'envoi des SMS. Souhaitez vous le faire maintenant ?"),
                        1) == Reponse::Ok)
      OuvrirParametresSMS();
    return true;
  }
  if (envoi.message.isEmpty() || envoi.numero.isEmpty()) return true;
  // The web address takes precedence when both channels are configured.
  if (!modeleUrl.isEmpty()) {
    if (!modeleUrl.contains(kMarqueMessage)) {
      AfficherMessage(QStringLiteral("L'adresse de la passerelle SMS ne contient pas la marque ") + kMarqueMessage +
                          QStringLiteral(" : le texte du SMS ne lui serait pas transmis. Ajoutez-la à l'adresse dans "
                                         "les paramètres (page Téléphonie)."),
                      0);
      return false;
    }
    EnvoyerParPasserelle(modeleUrl, envoi);
  } else {
    EnvoyerParEmail(modeleAdresse, envoi);
  }
  return true;
}

}  // namespace EnvoiSMS
