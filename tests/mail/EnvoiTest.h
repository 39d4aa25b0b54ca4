#pragma once
// A workstation that sends mail: a bottom bar that records what the status
// line showed, the SMTP channel chosen, its time limits short, the debug log
// of the day at hand.

#include "EnvironnementTest.h"
#include "PairSmtp.h"

#include <QWidget>

class BasDePageTest : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString InfoSysteme READ InfoSysteme WRITE DefinirInfoSysteme)

 public:
  QString InfoSysteme() const { return m_info; }
  QStringList historique;

 public Q_SLOTS:
  void DefinirInfoSysteme(const QString& texte) {
    m_info = texte;
    historique << texte;
  }
  void AfficherInfo(const QString& texte) { DefinirInfoSysteme(texte); }

 private:
  QString m_info;
};

class EnvoiTest : public EnvironnementTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The status line's texts, in order.
  QStringList Statuts() const;
  // The whole text of the BXLog folder (debug and error logs).
  QString Journaux() const;
  // The account of a peer: host localhost, its port, its CA file.
  void Compte(const PairSmtp& pair, bool useSsl, const QString& cdoAuth = QStringLiteral("1"),
              const QString& utilisateur = QStringLiteral("alice"), const QString& motDePasse = QStringLiteral("secret"));
  // A file of the test's folder with that content.
  QString Fichier(const QString& nom, const QByteArray& contenu);
  // Sends one message from moi@x.test with EnvoyerEmail.
  bool Envoyer(const QString& a, const QString& html = QStringLiteral("<html><body>Bonjour</body></html>"),
               const QString& cc = QString(), const QString& cci = QString(), const QString& pj = QString(),
               const QString& sujet = QStringLiteral("Test"));

  BasDePageTest* bas = nullptr;
};
