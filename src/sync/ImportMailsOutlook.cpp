// The import of the last days' mails of a folder of the desktop mail
// program into the inbox: each mail of the window copied (its fields, its
// sender resolved through its contact card when it has no address, its
// attachments staged one at a time) and handed to the mail store with the
// origin "Outlook", then the store files them.

#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/TraceProcessus.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "platform/outlook/PasserelleOutlook.h"
#include "shell/NomsShell.h"
#include "sync/CopieMailOutlook.h"
#include "sync/ModOutlook.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeDatabase>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <utility>

namespace {

using Outlook::Mail;
using Outlook::PasserelleOutlook;

bool FenetrePrincipaleVisible() {
  const auto* fenetre = dynamic_cast<const QWidget*>(Fenetres::Cadre());
  return fenetre && fenetre->isVisible();
}

std::optional<Outlook::Dossier> DossierDesMails(PasserelleOutlook& outlook, const QString& dossier) {
  const bool boite = dossier == u"Boîte de réception" || dossier == u"defaut";
  // The text never names a folder: any other one lets the user pick.
  const Outlook::Resultat<Outlook::Dossier> choisi =
      !boite && (!dossier.isEmpty() || FenetrePrincipaleVisible()) ? outlook.ChoisirDossier() : outlook.BoiteDeReception();
  if (!choisi.EstValeur()) return std::nullopt;
  return choisi.Valeur();
}

// The mails of the window, newest first: today − nbJours to today. The
// reading stops after more than 25 mails older than ten days before the
// window, so that a large folder is not read to its end.
QList<Mail> MailsDeLaFenetre(PasserelleOutlook& outlook, const Outlook::Dossier& dossier, int nbJours) {
  QList<Mail> mails;
  const QDate aujourdhui = Horloge::Aujourdhui();
  const QDate premier = aujourdhui.addDays(-nbJours);
  const std::unique_ptr<Outlook::LectureMails> lecture = outlook.MailsRecus(dossier);
  if (!lecture) return mails;
  int anciens = 0;
  for (;;) {
    Outlook::Resultat<Mail> suivant = lecture->Suivant();
    if (!suivant.EstValeur()) break;
    const QDate jour = suivant.Valeur().envoye.date();
    if (jour > aujourdhui) continue;
    if (jour >= premier) {
      mails << std::move(suivant.Valeur());
      anciens = 0;
    } else if (jour < premier.addDays(-10) && ++anciens > 25) {
      break;
    }
  }
  return mails;
}

// An attachment's name as a plain file name of its folder; a name that is
// empty or only dots after that takes a numbered one.
QString NomDePiece(const QString& nom, int rang) {
  QString sur = CourrierRecu::NomFichierSur(nom);
  if (sur.isEmpty() || sur == u"." || sur == u"..") sur = QStringLiteral("piece-jointe-%1").arg(rang);
  return sur;
}

class CopieDesMails {
 public:
  explicit CopieDesMails(PasserelleOutlook& outlook) : m_outlook(outlook) {}

  MessageRecu Copier(const Mail& mail) {
    const MessageRecu& m = mail.Message();
    // Nothing of it would change (its sender has an address, it carries no
    // attachment to stage, its date is its sent time): the mail as it is.
    if (!m.AdresseExpediteur().isEmpty() && m.NombrePiecesJointes() == 0 && m.Date().isValid() &&
        m.Date().toSecsSinceEpoch() == mail.envoye.toSecsSinceEpoch())
      return m;
    const CopieMailOutlook::Destinataires destinataires = CopieMailOutlook::LireDestinataires(m.Brut());
    CopieMailOutlook::Champs champs;
    // The copy is the same message: its Message-ID stays (the store knows a
    // message by it) and each attachment keeps its type.
    champs.messageId = destinataires.messageId;
    champs.sujet = m.Sujet();
    champs.cci = destinataires.cci;
    champs.cc = destinataires.cc;
    champs.nomExpediteur = m.NomExpediteur();
    champs.adresseExpediteur = m.AdresseExpediteur();
    if (champs.adresseExpediteur.isEmpty()) Resoudre(mail, champs);
    // The typed sent time: nothing is cut from a text.
    champs.date = mail.envoye;
    champs.a = destinataires.a;
    champs.texte = m.TexteCorps();
    champs.html = m.APartieHtml() ? m.PartieHtml() : QString();
    for (int rang = 1; rang <= m.NombrePiecesJointes(); ++rang) Joindre(mail, rang, destinataires, champs);
    return MessageRecu::DepuisOctets(CopieMailOutlook::Construire(champs));
  }

 private:
  // The sender's contact card: its first address, and its name as last
  // name then first name.
  void Resoudre(const Mail& mail, CopieMailOutlook::Champs& champs) {
    const Outlook::Resultat<Outlook::Contact> contact = m_outlook.ContactDeLExpediteur(mail);
    if (!contact.EstValeur()) return;
    const Outlook::Contact& c = contact.Valeur();
    for (const char* cle : {"Email1Address", "Email2Address", "Email3Address"}) {
      const QString adresse = c.Propriete(QString::fromLatin1(cle)).trimmed();
      if (!adresse.isEmpty()) {
        champs.adresseExpediteur = adresse;
        break;
      }
    }
    QString nom = c.Propriete(QStringLiteral("LastNameAndFirstName"));
    if (nom.isEmpty()) {
      const QString famille = c.Propriete(QStringLiteral("LastName"));
      const QString prenom = c.Propriete(QStringLiteral("FirstName"));
      nom = famille.isEmpty() || prenom.isEmpty() ? QString(famille + prenom) : QString(famille + QStringLiteral(", ") + prenom);
    }
    if (!nom.isEmpty()) champs.nomExpediteur = nom;
  }

  // Saved under its own name in the mails' folder, or in the run's scratch
  // folder when a file of that name is there already (never touched);
  // attached from there, then deleted.
  void Joindre(const Mail& mail, int rang, const CopieMailOutlook::Destinataires& source, CopieMailOutlook::Champs& champs) {
    const QString envoye = mail.Message().NomPieceJointe(rang);
    const QString nom = NomDePiece(envoye, rang);
    QString type = source.typesPieces.value(envoye);
    if (type.isEmpty() || type == u"application/octet-stream") {
      const QMimeType devine = QMimeDatabase().mimeTypeForFile(nom, QMimeDatabase::MatchExtension);
      if (devine.isValid() && !devine.isDefault()) type = devine.name();
    }
    QDir dossier(Chemins::DossierEmails());
    dossier.mkpath(QStringLiteral("."));
    QString chemin = dossier.filePath(nom);
    if (QFileInfo::exists(chemin)) {
      if (!m_brouillon) m_brouillon = std::make_unique<QTemporaryDir>(Chemins::DossierTemporairePrive() + QStringLiteral("/mails-XXXXXX"));
      chemin = QDir(m_brouillon->path()).filePath(nom);
    }
    const bool enregistree = !QFileInfo::exists(chemin) && !m_outlook.EnregistrerPieceJointe(mail, rang, chemin);
    QFile fichier(chemin);
    if (enregistree && fichier.open(QIODevice::ReadOnly)) {
      champs.piecesJointes.append({nom, fichier.readAll(), type});
      fichier.close();
    } else {
      AfficherMessage(QStringLiteral("erreur ajout pj"), 0);
    }
    if (enregistree) QFile::remove(chemin);
  }

  PasserelleOutlook& m_outlook;
  std::unique_ptr<QTemporaryDir> m_brouillon;
};

void Progression(int position, int nombre) {
  if (Fenetres::FormChargee(QString::fromLatin1(NomsShell::Accueil::Nom))) {
    Fenetres::Appeler(QString::fromLatin1(NomsShell::Accueil::Nom), NomsShell::Accueil::DefinirInfo,
                      QStringLiteral("Récupération Outlook %1/%2").arg(position).arg(nombre));
  } else if (Fenetres::FormChargee(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom))) {
    BoitesEcrans::Ecrire(Fenetres::Instance(QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom)),
                         QString::fromLatin1(NomsImport::FormAssistImportSoc::Info),
                         QStringLiteral("Récupération mails %1/%2").arg(position).arg(nombre));
  }
}

// The assistant shown on its Outlook mail panel, whatever the caller; not in
// the background instance, whose window would close a second later.
void MessageDeFin() {
  if (Principale::EstInstanceAuto() || Fenetres::FormChargee(QString::fromLatin1(NomsShell::Accueil::Nom))) return;
  const QString nom = QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom);
  QWidget* assistant = Fenetres::Charger(nom);
  if (!assistant) return;
  Fenetres::Appeler(nom, NomsImport::FormAssistImportSoc::PreparerSource, -1, 5, 840);
  Fenetres::AuPremierPlan(nom);
  BoitesEcrans::Ecrire(assistant, QString::fromLatin1(NomsImport::FormAssistImportSoc::Info),
                       QStringLiteral("Intégration terminée"));
}

}  // namespace

void RecupererMailsOutlook(int joursEnArriere, const QString& dossier) {
  if (QFileInfo::exists(QDir(Principale::CheminInitial).filePath(QStringLiteral("NoEmails.txt")))) return;
  PasserelleOutlook& outlook = Outlook::PasserelleOutlookCourante();
  if (const Outlook::ErreurAutomation erreur = outlook.Ouvrir()) {
    if (Principale::EstInstanceAuto())
      TraceProcessus::AjouterEtape(QStringLiteral(" : Erreur Outlook ") + erreur.description);
    else
      // The number alone tells a user nothing: the reason goes under it.
      AfficherMessage(QStringLiteral("Erreur GET objet : %1\n%2").arg(erreur.numero).arg(erreur.description), 16);
    return;
  }
  const std::optional<Outlook::Dossier> source = DossierDesMails(outlook, dossier);
  QList<Mail> mails = source ? MailsDeLaFenetre(outlook, *source, joursEnArriere) : QList<Mail>();
  if (!mails.isEmpty()) {
    const QString recup = QString::fromLatin1(NomsMail::FormRecupMails::Nom);
    CopieDesMails copie(outlook);
    // One mail at a time: read, copied, handed to the store, then let go, so
    // that a single parsed message is alive whatever the number of mails.
    for (qsizetype i = 0; i < mails.size(); ++i) {
      const Mail mail = std::exchange(mails[i], Mail());
      const MessageRecu message = copie.Copier(mail);
      QCoreApplication::processEvents();
      Progression(int(i + 1), int(mails.size()));
      Fenetres::Charger(recup);
      Fenetres::Appeler(recup, NomsMail::FormRecupMails::AnalyserDonnees, QVariant::fromValue(message),
                        QStringLiteral("Outlook"));
    }
    Fenetres::Appeler(recup, NomsMail::FormRecupMails::MAJbaseCourrier);
  }
  MessageDeFin();
}
