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
#include "mail/ReglagesStockage.h"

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

QString ProprietaireBoite() { return ProprietaireBoite(ReglagesStockageEnCours()); }

QString ProprietaireBoite(const ReglagesStockage& reglages) {
  for (const QString* texte : {&reglages.codeUtilisateur, &reglages.monEmail, &reglages.emailSociete})
    if (!texte->isEmpty()) return *texte;
  return QString();
}

namespace {

// A date and a header, dated at most 35 days back and 2 days ahead.
bool DansLaPeriode(const MessageRecu& message) {
  if (message.DateTexte().isEmpty() || message.Entetes().isEmpty()) return false;
  const QDateTime date = message.Date();
  if (!date.isValid()) return false;
  const qint64 jours = date.date().daysTo(Horloge::Aujourdhui());
  return jours <= 35 && jours >= -2;
}

}  // namespace

std::optional<MessageAStocker> PreparerMessage(const MessageRecu& message, const QString& origine,
                                              qint32 tailleMessage, QString* etape) {
  if (!DansLaPeriode(message)) return std::nullopt;
  const QDateTime date = message.Date();

  MessageAStocker m;
  m.message = message;
  m.uidl = message.Uidl().left(50);
  m.adresse = message.AdresseExpediteur();
  m.nom = message.NomExpediteur();
  m.nom.remove(u'\r');
  m.cle = message.CleGlobale();
  m.destinataire = message.NomDestinataire();
  m.sujet = NettoyerSujet(message.Sujet());
  const QString texte = TexteBrut(message);
  m.type = TypeMessage(message, m.sujet);

  const QString trace = QStringLiteral(" : RETR Email ") + date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u' ' +
                        SansControles(m.nom) + QStringLiteral(" : ") + SansControles(m.sujet);
  if (etape)
    *etape = trace;
  else
    TraceProcessus::AjouterEtape(trace);

  m.sujet.replace(u'"', u'\'');
  m.nom.replace(u'"', u'\'');
  m.taille = tailleMessage != 0 ? tailleMessage : texte.size();

  if (!AnalyseDesContenus::EmailValide(m.adresse)) return std::nullopt;
  m.dateHeure = Horloge::TexteBase(date);
  const bool abrege = m.type == u"SPAM" || m.type == u"NEWS";
  m.contenu = abrege ? texte.left(5000) + QStringLiteral(" [...]") : texte;
  m.origine = origine.isEmpty() ? QStringLiteral("POP3") : origine;
  return m;
}

namespace {

using CopiesAEcrire = std::vector<std::pair<qint64, const MessageRecu*>>;

bool EchecBase(Base& base) {
  Logs::LogErreur(QStringLiteral("AnalyserDonnées"), base.DerniereErreur().code, base.DerniereErreur().description);
  return false;
}

// Each message's duplicate test and insert, in the write transaction the
// caller holds; the numbers of the rows inserted and their messages, whose
// raw copies are written once the transaction is committed. False when the
// database refused one.
bool Inserer(Base& base, const std::vector<const MessageAStocker*>& messages, CopiesAEcrire& copies) {
  const ReglagesStockage reglages = ReglagesStockageEnCours();
  const QString proprietaire = ProprietaireBoite(reglages);
  const QString& utilisateur = reglages.utilisateur;
  copies.reserve(messages.size());
  for (const MessageAStocker* m : messages) {
    {
      Enregistrements copie = base.OuvrirEnregistrements(
          QStringLiteral("SELECT Num FROM Messages WHERE DateHeure = ? AND Source = ? AND abs(Longueur - ?) < 12 LIMIT 1"),
          {m->dateHeure, m->cle, m->taille});
      if (copie.Erreur().EstErreur()) return false;
      if (!copie.EstFin()) continue;
    }
    const bool insere = base.Executer(
        QStringLiteral("INSERT INTO Messages (DateHeure, nomExpediteur, EmailExpediteur, NomDestinataire, Source, "
                       "EmailDestinataire, Sujet, Longueur, Utilisateur, Origine, Type, Contenu, IP, Vu, MajBase) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0)"),
        {m->dateHeure, m->nom, m->adresse, m->destinataire, m->cle, proprietaire, m->sujet, m->taille, utilisateur,
         m->origine, m->type, m->contenu, m->uidl});
    if (!insere) return EchecBase(base);
    copies.emplace_back(base.DernierNum(), &m->message);
  }
  return true;
}

// Called once the rows are committed: no raw copy under a key the database
// did not keep, as the number would later name another message.
void EcrireCopies(const CopiesAEcrire& copies) {
  for (const auto& [num, message] : copies)
    if (!message->EnregistrerEml(Chemins::FichierEmail(num)))
      Logs::LogErreur(QStringLiteral("AnalyserDonnées - Save EML"), 0, message->DerniereErreur());
}

}  // namespace

bool EnregistrerMessages(const std::vector<MessageAStocker>& messages) {
  if (messages.empty()) return true;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  // The duplicate tests and the inserts form one write transaction: the
  // interactive and the background instance may fetch one mailbox at once.
  Transaction transaction(*base);
  if (!transaction.EstOuverte()) return EchecBase(*base);
  std::vector<const MessageAStocker*> liste;
  liste.reserve(messages.size());
  for (const MessageAStocker& m : messages) liste.push_back(&m);
  CopiesAEcrire copies;
  if (!Inserer(*base, liste, copies)) return false;
  if (!transaction.Valider()) return EchecBase(*base);
  EcrireCopies(copies);
  return true;
}

bool AnalyserDonnees(const MessageRecu& message, const QString& origine, qint32 tailleMessage) {
  if (!DansLaPeriode(message)) return true;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  // The classing's known-sender look-up runs in the message's own write
  // transaction: the file is locked once for the message, not once to read
  // and again to write.
  Transaction transaction(*base);
  if (!transaction.EstOuverte()) return EchecBase(*base);
  const std::optional<MessageAStocker> pret = PreparerMessage(message, origine, tailleMessage);
  // Nothing to store: the transaction, which wrote nothing, is rolled back.
  if (!pret) return true;
  CopiesAEcrire copies;
  if (!Inserer(*base, {&*pret}, copies)) return false;
  if (!transaction.Valider()) return EchecBase(*base);
  EcrireCopies(copies);
  return true;
}
