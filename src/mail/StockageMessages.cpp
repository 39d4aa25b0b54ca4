#include "mail/StockageMessages.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "core/TraceProcessus.h"
#include "events/ExtracteursLignes.h"
#include "mail/ClassementMessages.h"

namespace {

// The trace file is read line by line by the inbox: a name or subject from
// the mail (an encoded word may decode to a line break) must not add lines.
QString SansControles(QString texte) {
  for (QChar& c : texte)
    if (c.unicode() < 32 || c.unicode() == 127) c = u' ';
  return texte;
}

QString TexteBrut(const MessageRecu& message) {
  QString texte;
  if (message.APartieHtml()) texte = Systeme::HtmlVersTexte(message.PartieHtml());
  if (texte.isEmpty()) texte = message.TexteCorps();
  return texte;
}

}  // namespace

QString NettoyerSujet(const QString& sujet) {
  if (sujet.isEmpty()) return QStringLiteral("Sans objet");
  QString s = sujet;
  s.remove(u'[');
  s.remove(u']');
  s.remove(u'%');
  s.replace(u'_', u'-');
  s.replace(u'*', u' ');
  return s.left(100);
}

QString TypeMessage(const MessageRecu& message, const QString& sujetNettoye) {
  if (const QString type = VerdictDesFiltres(message); !type.isEmpty()) return type;
  if (sujetNettoye.contains(u'@')) return QStringLiteral("SPAM");
  // Read on the subject as written: the cleaning removes the brackets of
  // "[SPAM] offre", which must still be caught here.
  if (message.Sujet().toUpper().indexOf(u"SPAM", 1) >= 1) return QStringLiteral("SPAM");
  return QString();
}

QString ProprietaireBoite() {
  for (const char* champ : {"CodeUtilisateur", "MonEmail", "EmailSociete"}) {
    const QString texte = Principale::Texte(QLatin1String(champ));
    if (!texte.isEmpty()) return texte;
  }
  return QString();
}

bool AnalyserDonnees(const MessageRecu& message, const QString& origine, qint32 tailleMessage) {
  if (message.DateTexte().isEmpty() || message.Entetes().isEmpty()) return true;
  const QDateTime date = message.Date();
  if (!date.isValid()) return true;
  const qint64 jours = date.date().daysTo(Horloge::Aujourdhui());
  if (jours > 35 || jours < -2) return true;

  const QString uidl = message.Uidl().left(50);
  const QString adresse = message.AdresseExpediteur();
  QString nom = message.NomExpediteur();
  nom.remove(u'\r');
  const QString cle = message.CleGlobale();
  const QString destinataire = message.NomDestinataire();
  QString sujet = NettoyerSujet(message.Sujet());
  const QString texte = TexteBrut(message);
  const QString type = TypeMessage(message, sujet);

  TraceProcessus::AjouterEtape(QStringLiteral(" : RETR Email ") + date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                               u' ' + SansControles(nom) + QStringLiteral(" : ") + SansControles(sujet));

  sujet.replace(u'"', u'\'');
  nom.replace(u'"', u'\'');
  const qint64 taille = tailleMessage != 0 ? tailleMessage : texte.size();

  if (!AnalyseDesContenus::EmailValide(adresse)) return true;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const QString dateHeure = Horloge::TexteBase(date);

  // The duplicate test and the insert form one write transaction: the
  // interactive and the background instance may fetch one mailbox at once.
  Transaction transaction(*base);
  if (!transaction.EstOuverte()) {
    Logs::LogErreur(QStringLiteral("AnalyserDonnées"), base->DerniereErreur().code, base->DerniereErreur().description);
    return false;
  }
  {
    Enregistrements copie = base->OuvrirEnregistrements(
        QStringLiteral("SELECT Num FROM Messages WHERE DateHeure = ? AND Source = ? AND abs(Longueur - ?) < 12 LIMIT 1"),
        {dateHeure, cle, taille});
    if (copie.Erreur().EstErreur()) return false;
    if (!copie.EstFin()) return true;
  }
  const bool abrege = type == u"SPAM" || type == u"NEWS";
  const QString contenu = abrege ? texte.left(5000) + QStringLiteral(" [...]") : texte;
  const QString origineStockee = origine.isEmpty() ? QStringLiteral("POP3") : origine;
  const bool insere = base->Executer(
      QStringLiteral("INSERT INTO Messages (DateHeure, nomExpediteur, EmailExpediteur, NomDestinataire, Source, "
                     "EmailDestinataire, Sujet, Longueur, Utilisateur, Origine, Type, Contenu, IP, Vu, MajBase) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0)"),
      {dateHeure, nom, adresse, destinataire, cle, ProprietaireBoite(), sujet, taille, Principale::Utilisateur(),
       origineStockee, type, contenu, uidl});
  const qint64 num = base->DernierNum();
  if (!insere || !transaction.Valider()) {
    // No raw copy under a key the database did not keep: the number would
    // later name another message.
    Logs::LogErreur(QStringLiteral("AnalyserDonnées"), base->DerniereErreur().code, base->DerniereErreur().description);
    return false;
  }
  if (!message.EnregistrerEml(Chemins::FichierEmail(num)))
    Logs::LogErreur(QStringLiteral("AnalyserDonnées - Save EML"), 0, message.DerniereErreur());
  return true;
}
