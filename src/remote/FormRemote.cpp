/*
 * Keeps the state of the server in one object, made at the first call of Instance, which the
 * window shares with the objects it builds. The setters store first and signal after, so a
 * listener reads the new value. Reinitialiser gives the starting values and sends no signal.
 */
#include "remote/FormRemote.h"

#include "core/Ansi.h"
#include "core/BaseDonnees.h"
#include "remote/ModFonctionnel.h"

namespace remote {

FormRemote& FormRemote::Instance() {
  static FormRemote etat;
  return etat;
}

FormRemote::FormRemote() { Reinitialiser(); }

void FormRemote::DefinirChemin(const QString& dossier) {
  m_chemin = dossier;
  m_baseDeDonnees = dossier + u'/' + kNomFichierBase;
  // Lets go of the base opened from the former folder before the listeners of CheminModifie run.
  BaseOuverte.reset();
  Q_EMIT CheminModifie(dossier);
}

void FormRemote::DefinirTempo(int tempo) {
  if (m_tempo == tempo) return;
  m_tempo = tempo;
  Q_EMIT TempoModifie(tempo);
}

void FormRemote::DefinirDelayLastReq(int compteur) {
  if (m_delayLastReq == compteur) return;
  m_delayLastReq = compteur;
  Q_EMIT DelayLastReqModifie(compteur);
}

void FormRemote::AjouterAuJournal(const QString& ligne) {
  // A line of its first characters: a request of many megabytes costs the
  // list no more than any other.
  Log.append(ligne.size() > kLongueurLigneJournal ? ligne.left(kLongueurLigneJournal) + QStringLiteral("…") : ligne);
  // The 20001st line empties the whole list, itself included; the signal then goes out with
  // nothing left to show.
  if (Log.size() > 20000) Log.clear();
  Q_EMIT JournalModifie();
}

void FormRemote::DemanderFin() {
  if (Terminer) return;
  Terminer = true;
  Q_EMIT FinDemandee();
}

void FormRemote::Reinitialiser() {
  m_chemin.clear();
  m_baseDeDonnees = u'/' + kNomFichierBase;
  BaseOK = QStringLiteral("0");
  BaseOuverte.reset();
  LibSoc.clear();
  IDSession.clear();
  ListeUtil.clear();
  ListeEmails.clear();
  EmailSoc.clear();
  LibFree.fill(QString());
  Prenoms = PrenomsConnus();
  ListeSocPossibles.clear();
  URL.clear();
  AdresseRelais.clear();
  m_tempo = 0;
  m_delayLastReq = 0;
  Etat = QStringLiteral("A l'arrêt");
  Resultat.clear();
  Log.clear();
  UtilRequete.clear();
  DateRequete = QDate();
  Terminer = false;
}

}  // namespace remote

namespace remote {

QString CodeAcces(const QString& url) {
  const QByteArray octets = Ansi::Encoder(url);
  if (octets.isEmpty()) return QString();
  // The last two bytes in decimal, the last one first, cut to four digits: an address ending in
  // "m1" gives 49 then 109, so "4910".
  QString code = QString::number(quint8(octets.at(octets.size() - 1)));
  if (octets.size() >= 2) code += QString::number(quint8(octets.at(octets.size() - 2)));
  return code.left(4);
}

}  // namespace remote
