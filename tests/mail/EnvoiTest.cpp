/*
 * Sends mails through EnvoyerEmail to a local SMTP peer and collects what the program said about
 * it. A test calls Compte to aim the account at its peer, then Envoyer, then reads Statuts or
 * Journaux. The account lives in Principale::Perso and the delays in ReglagesEnvoi::Courants(),
 * both shared with the code under test.
 */
#include "EnvoiTest.h"

#include "core/Fichiers.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "mail/ModEmails.h"
#include "mail/ReglagesEnvoi.h"
#include "platform/Environnement.h"

#include <QDirIterator>
#include <QFile>

void EnvoiTest::SetUp() {
  EnvironnementTest::SetUp();
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new BasDePageTest; });
  bas = static_cast<BasDePageTest*>(Fenetres::Charger(QStringLiteral("FormBasDePage")));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  // Starts from the default settings, so that nothing a former test changed remains, then sets the
  // delays.
  ReglagesEnvoi::Courants() = ReglagesEnvoi();
  ReglagesEnvoi::Courants().delaiConnexionMs = 5000;
  ReglagesEnvoi::Courants().delaiReponseS = 2;
  ReglagesEnvoi::Courants().delaiLenteurS = 5;
}

void EnvoiTest::TearDown() {
  ReglagesEnvoi::Courants() = ReglagesEnvoi();
  EnvironnementTest::TearDown();
}

QStringList EnvoiTest::Statuts() const { return bas ? bas->historique : QStringList(); }

QString EnvoiTest::Journaux() const {
  QString texte;
  // The iterator promises no order, so with several logs a test can look for a text but not rely
  // on which file comes first.
  for (QDirIterator it(Temporaire(QStringLiteral("BXLog")), QDir::Files); it.hasNext();) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) texte += Fichiers::DecoderTexte(f.readAll());
  }
  return texte;
}

void EnvoiTest::Compte(const PairSmtp& pair, bool useSsl, const QString& cdoAuth, const QString& utilisateur,
                       const QString& motDePasse) {
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), pair.PortTexte());
  Principale::Perso.DefinirCoche(QStringLiteral("UseSSL"), useSsl ? 1 : 0);
  Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), cdoAuth);
  Principale::Perso.DefinirTexte(QStringLiteral("CodeUtilisateurOut"), utilisateur);
  Principale::Perso.DefinirTexte(QStringLiteral("MotDePasseOut"), motDePasse);
  // The peer's own certificate serves as the authorities file, after the account has been given
  // its address and port.
  ReglagesEnvoi::Courants().fichierAutorites = pair.Certificat();
}

QString EnvoiTest::Fichier(const QString& nom, const QByteArray& contenu) {
  // Writing the same name twice replaces the first content. The file is closed when the function
  // returns, so the caller gets a path whose content is already written.
  const QString chemin = Dossier(QStringLiteral("fichiers")) + u'/' + nom;
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(contenu);
  return chemin;
}

bool EnvoiTest::Envoyer(const QString& a, const QString& html, const QString& cc, const QString& cci,
                        const QString& pj, const QString& sujet) {
  return EnvoyerEmail(QStringLiteral("Moi <moi@x.test>"), a, cc, cci, sujet, QString(), html, pj);
}
