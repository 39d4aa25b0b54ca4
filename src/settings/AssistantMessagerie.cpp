/*
 * Finds the POP3 and SMTP servers of a mail address and fills the settings dialog with them.
 * Lancer takes the domain from the address and starts one thread per protocol; each tries the
 * known provider's server first, then the usual host names, and Sonder keeps the first that
 * answers as expected. The threads touch no widget: they leave their results in Lancer's frame,
 * which joins them before writing the fields. Reseau::Courant() holds the settings that the probes
 * of both threads read.
 */
#include "settings/AssistantMessagerie.h"

#include "core/Ecrans.h"
#include "core/MessageBox.h"
#include "settings/FormParametres.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QSslSocket>
#include <QThread>
#include <QWidget>

namespace AssistantMessagerie {

namespace {

// A row applies when the domain contains one of its fragments, at whatever position.
struct Fournisseur {
  QStringList fragments;
  Serveur pop3;
  Serveur smtp;
};

// Rows 1 to 3 name fixed hosts of known providers; row 4 derives them from
// the user's own domain. No row sends mail on 25 in clear.
QList<Fournisseur> Table(const QString& domaine) {
  // Only the first row has fixed hosts; the others put a prefix before the domain, so orange.fr
  // gives pop.orange.fr on 995 and smtp.orange.fr on 465.
  return {
      {{QStringLiteral("icloud.")}, {QStringLiteral("mail.me.com"), 995, true}, {QStringLiteral("mail.me.com"), 465, true}},
      {{QStringLiteral("orange."), QStringLiteral("wanadoo."), QStringLiteral("laposte."), QStringLiteral("sfr.")},
       {QStringLiteral("pop.") + domaine, 995, true},
       {QStringLiteral("smtp.") + domaine, 465, true}},
      {{QStringLiteral("free."), QStringLiteral("aliceadsl."), QStringLiteral("libertysurf."), QStringLiteral("club-internet.")},
       {QStringLiteral("pop.") + domaine, 995, true},
       {QStringLiteral("smtp.") + domaine, 587, true}},
      {{QStringLiteral("mail.fr"), QStringLiteral("mail.com")},
       {QStringLiteral("pop.mail.") + domaine, 995, true},
       {QStringLiteral("smtp.mail.") + domaine, 465, true}},
  };
}

// Reads until the end of a line or the deadline.
bool ReponseAttendue(QSslSocket& socket, const QByteArray& debut, const QDeadlineTimer& limite) {
  QByteArray recu;
  while (!recu.contains('\n')) {
    if (limite.hasExpired() || !socket.waitForReadyRead(int(limite.remainingTime()))) return false;
    recu += socket.readAll();
  }
  // Tested once a line end has arrived, so a prefix split over several packets is still
  // recognised.
  return recu.startsWith(debut);
}

bool SonderUn(Protocole protocole, const Serveur& serveur) {
  const Reseau& reseau = Reseau::Courant();
  const QString adresse = reseau.resoudre ? reseau.resoudre(serveur.hote) : serveur.hote;
  const int port = reseau.port ? reseau.port(serveur.port) : serveur.port;
  // Decided from the listed port, not the one reseau.port may substitute, so a redirected probe
  // keeps its protocol. On 995 and 465 encryption starts with the connection; 110, 25 and 587
  // begin in clear.
  const bool implicite = serveur.port == 995 || serveur.port == 465;
  // One limit for the whole probe: a server that answers a byte at a time,
  // never ending its line, costs no more than a silent one.
  const QDeadlineTimer limite(reseau.delaiMs);
  auto reste = [&limite] { return int(limite.remainingTime()); };
  QSslSocket socket;
  // Only the greeting is read: nothing secret goes out, so the server's
  // certificate is checked by the real session, not here.
  socket.setPeerVerifyMode(QSslSocket::VerifyNone);
  if (implicite) {
    // The listed host name is passed separately because adresse may be what resoudre returned in
    // its place.
    socket.connectToHostEncrypted(adresse, quint16(port), serveur.hote);
    if (!socket.waitForEncrypted(reste())) return false;
  } else {
    socket.connectToHost(adresse, quint16(port));
    if (!socket.waitForConnected(reste())) return false;
  }
  const QByteArray accueil = protocole == Protocole::Pop3 ? QByteArray("+OK") : QByteArray("220");
  if (!ReponseAttendue(socket, accueil, limite)) return false;
  // Port 587 opens in clear, so a greeting alone does not show that encryption is offered: the
  // server is kept only if its EHLO answer lists STARTTLS. An answer with another code never ends
  // the loop below, and the probe fails at the limit or on disconnection.
  if (protocole == Protocole::Smtp && serveur.port == 587) {
    socket.write("EHLO brennix\r\n");
    QByteArray recu;
    // The last line of the answer has a blank after its code.
    while (!recu.contains("\n250 ") && !recu.startsWith("250 ")) {
      if (limite.hasExpired() || !socket.waitForReadyRead(reste())) return false;
      recu += socket.readAll();
    }
    socket.write("QUIT\r\n");
    socket.waitForBytesWritten(200);
    return recu.toUpper().contains("STARTTLS");
  }
  socket.write("QUIT\r\n");
  socket.waitForBytesWritten(200);
  return true;
}

void AfficherInfo(const QString& texte) {
  Ecrans::Appeler(Ecrans::FormBasDePage::Nom, Ecrans::FormBasDePage::AfficherInfo, texte);
}

}  // namespace

Reseau& Reseau::Courant() {
  // Both probe threads read this object without a lock, so it must be set before a search starts
  // and left alone until it ends.
  static Reseau reseau;
  return reseau;
}

QString Domaine(const QString& adresse) {
  const QString minuscules = adresse.toLower();
  const int arobase = int(minuscules.indexOf(u'@'));
  return arobase < 0 ? minuscules : minuscules.mid(arobase + 1);
}

std::optional<Serveur> ServeurConnu(Protocole protocole, const QString& domaine) {
  std::optional<Serveur> trouve;
  for (const Fournisseur& ligne : Table(domaine))
    for (const QString& fragment : ligne.fragments)
      if (domaine.contains(fragment)) {
        // The break leaves only the inner loop: a later row that also matches replaces this
        // result.
        trouve = protocole == Protocole::Pop3 ? ligne.pop3 : ligne.smtp;
        break;
      }
  return trouve;
}

QList<Serveur> Candidats(Protocole protocole, const QString& d) {
  // The order is the preference, since Sonder stops at the first success: for each host name the
  // encrypted ports come before the clear one.
  if (protocole == Protocole::Pop3)
    return {{QStringLiteral("pop.") + d, 995, true},  {QStringLiteral("pop.") + d, 110, false},
            {QStringLiteral("mail.") + d, 995, true}, {QStringLiteral("mail.") + d, 110, false},
            {QStringLiteral("pop3.") + d, 995, true}, {QStringLiteral("pop3.") + d, 110, false}};
  return {{QStringLiteral("smtp.") + d, 465, true}, {QStringLiteral("smtp.") + d, 587, true},
          {QStringLiteral("smtp.") + d, 25, false}, {QStringLiteral("mail.") + d, 465, true},
          {QStringLiteral("mail.") + d, 587, true}, {QStringLiteral("mail.") + d, 25, false}};
}

bool CocherTls(Protocole protocole, int port) {
  return protocole == Protocole::Pop3 ? port == 995 : port == 465 || port == 587;
}

// Servers are tried one after another, each with its own limit, so six silent ones can cost six
// times delaiMs.
std::optional<Serveur> Sonder(Protocole protocole, const QList<Serveur>& serveurs) {
  for (const Serveur& serveur : serveurs)
    if (SonderUn(protocole, serveur)) return serveur;
  return std::nullopt;
}

void Lancer(FormParametres& dialogue) {
  auto* precEmail = dialogue.findChild<QLineEdit*>(QStringLiteral("PrecEmail"));
  auto* precPass = dialogue.findChild<QLineEdit*>(QStringLiteral("PrecPass"));
  if (!precEmail || !precPass) return;
  AfficherInfo(kRecherche);
  if (precEmail->text().isEmpty()) {
    AfficherMessage(kAdresseRequise, 0);
    AfficherInfo(QString());
    return;
  }
  const QString adresse = precEmail->text().toLower();
  precEmail->setText(adresse);
  const QString domaine = Domaine(adresse);
  dialogue.setCursor(Qt::WaitCursor);
  // Both sides at once, each on its thread; the window's events go on.
  std::optional<Serveur> trouves[2];
  QThread* fils[2] = {nullptr, nullptr};
  int restants = 2;
  QEventLoop boucle;
  for (int i = 0; i < 2; ++i) {
    const Protocole protocole = i == 0 ? Protocole::Pop3 : Protocole::Smtp;
    // Each thread writes its own slot, read only after wait(), so no lock is needed. The pointer
    // aims into this frame, which must therefore outlive both threads.
    std::optional<Serveur>* cible = &trouves[i];
    fils[i] = QThread::create([protocole, domaine, cible] {
      QList<Serveur> ordre;
      if (const std::optional<Serveur> connu = ServeurConnu(protocole, domaine)) ordre << *connu;
      ordre << Candidats(protocole, domaine);
      *cible = Sonder(protocole, ordre);
    });
    // With boucle as context, the lambda runs in the thread that owns the loop, not in the one
    // that finishes; restants is thus changed by a single thread.
    QObject::connect(fils[i], &QThread::finished, &boucle, [&restants, &boucle] {
      if (--restants == 0) boucle.quit();
    });
    fils[i]->start();
  }
  if (restants > 0) boucle.exec();
  for (QThread* fil : fils) {
    // finished is emitted just before the thread really ends, and destroying a QThread still
    // running aborts the program, hence the wait before the delete.
    fil->wait();
    delete fil;
  }
  auto boite = [&dialogue](const char* nom) { return dialogue.findChild<QLineEdit*>(QString::fromLatin1(nom)); };
  auto coche = [&dialogue](const char* nom) { return dialogue.findChild<QCheckBox*>(QString::fromLatin1(nom)); };
  auto ecrire = [](QLineEdit* cible, const QString& texte) {
    if (!cible) return;
    cible->setText(texte);
    // setText clears the modified flag, so it is set again afterwards.
    cible->setModified(true);
  };
  // A side that found no server leaves its fields as they were.
  if (const std::optional<Serveur>& pop3 = trouves[0]) {
    ecrire(boite("POP3"), pop3->hote);
    ecrire(boite("PorPOP"), QString::number(pop3->port));
    coche("Pop3SSL")->setChecked(CocherTls(Protocole::Pop3, pop3->port));
    // setChecked does not emit clicked, so the click handler is called by hand.
    dialogue.Pop3SSL_Click();
  }
  if (const std::optional<Serveur>& smtp = trouves[1]) {
    ecrire(boite("SMTP"), smtp->hote);
    ecrire(boite("PorSMTP"), QString::number(smtp->port));
    coche("UseSSL")->setChecked(CocherTls(Protocole::Smtp, smtp->port));
    dialogue.UseSSL_Click();
  }
  // The sender addresses are filled only when empty, whereas the login fields below are
  // overwritten.
  for (const char* miroir : {"EmailExpediteurPerso", "EmailExpediteurSoc"})
    if (QLineEdit* cible = boite(miroir); cible && cible->text().isEmpty()) ecrire(cible, adresse);
  ecrire(boite("CodeUtilisateur"), adresse);
  ecrire(boite("MonEmail"), adresse);
  ecrire(boite("MotDePasse"), precPass->text());
  if (QWidget* panneau = dialogue.findChild<QWidget*>(QStringLiteral("Frame1"))) panneau->hide();
  AfficherInfo(QString());
  dialogue.unsetCursor();
}

}  // namespace AssistantMessagerie
