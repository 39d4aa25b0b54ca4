// The mail import of the desktop mail program: 500 .eml mails of the last
// three days in the in-memory Outlook, each copied and handed to the real
// mail store, beside the raw baseline of the same files parsed by
// MessageRecu and handed to the same store. The store keeps what it already
// has, so every iteration after the first does the same work on both sides.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "mail/FormRecupMails.h"
#include "mail/NomsMail.h"
#include "platform/outlook/OutlookMemoire.h"
#include "sync/ModOutlook.h"

#include <QDir>
#include <QFile>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMails = 500;
const QDateTime kMaintenant(QDate(2026, 3, 10), QTime(18, 0));

struct MondeMails {
  BaseTemporaire base{[](Base&) {}};
  QTemporaryDir dossier;
  std::shared_ptr<Outlook::OutlookMemoire> outlook = std::make_shared<Outlook::OutlookMemoire>();
  QStringList fichiers;
  MondeMails() {
    AssurerApplication();
    EnregistrerFenetresMail();
    for (int i = 0; i < kMails; ++i) {
      const QDateTime envoye = QDateTime(QDate(2026, 3, 10), QTime(17, 0)).addSecs(-qint64(i) * 400);
      const QString chemin = dossier.filePath(QStringLiteral("%1.eml").arg(i));
      QFile f(chemin);
      if (!f.open(QIODevice::WriteOnly)) qFatal("fixture");
      f.write(QStringLiteral("Message-ID: <%1@client.fr>\r\nDate: %2\r\nFrom: Zoé O'Neil <zoe%1@oeuvre.fr>\r\n"
                             "To: Jean Dupont <jdupont@brennix.test>\r\nSubject: Réponse n°%1 à « l'offre »\r\n"
                             "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                             "Content-Transfer-Encoding: 8bit\r\n\r\nBonjour,\r\nvoici l'offre d'été.\r\n")
                  .arg(i)
                  .arg(envoye.toString(Qt::RFC2822Date))
                  .toUtf8());
      f.close();
      outlook->AjouterMail(chemin, envoye);
      fichiers << chemin;
    }
  }
};

// The clock is put back after every bench: each one fixes it again, else
// every mail would be out of the store's window and nothing analysed.
MondeMails& Monde() {
  static MondeMails monde;
  Horloge::Fixer(kMaintenant);
  return monde;
}

// Both sides time the steady state only when the first run stored every mail.
bool ToutStocke() {
  const auto lignes = OuvrirBase()->Valeur(QStringLiteral("SELECT COUNT(*) FROM Messages"));
  return lignes.Trouvee() && lignes.valeur.toInt() == kMails;
}

void BM_ImportMailsOutlook(benchmark::State& state) {
  MondeMails& monde = Monde();
  monde.base.Activer();
  Outlook::DefinirPasserelleOutlook(monde.outlook);
  RecupererMailsOutlook(3, QStringLiteral("defaut"));  // the first run stores them
  if (!ToutStocke()) state.SkipWithError("mails non stockés");
  for (auto _ : state) RecupererMailsOutlook(3, QStringLiteral("defaut"));
  Outlook::DefinirPasserelleOutlook(nullptr);
}

void BM_Brut_ImportMailsOutlook_AnalyseEtStockage(benchmark::State& state) {
  MondeMails& monde = Monde();
  monde.base.Activer();
  const QString recup = QString::fromLatin1(NomsMail::FormRecupMails::Nom);
  Outlook::DefinirPasserelleOutlook(monde.outlook);
  RecupererMailsOutlook(3, QStringLiteral("defaut"));  // stored by the import first, whichever runs alone
  Outlook::DefinirPasserelleOutlook(nullptr);
  if (!ToutStocke()) state.SkipWithError("mails non stockés");
  for (auto _ : state) {
    Fenetres::Charger(recup);
    for (const QString& fichier : monde.fichiers)
      Fenetres::Appeler(recup, NomsMail::FormRecupMails::AnalyserDonnees, QVariant::fromValue(MessageRecu::DepuisFichier(fichier)),
                        QStringLiteral("Outlook"));
    Fenetres::Appeler(recup, NomsMail::FormRecupMails::MAJbaseCourrier);
  }
}

}  // namespace

BENCHMARK(BM_ImportMailsOutlook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Brut_ImportMailsOutlook_AnalyseEtStockage)->Unit(benchmark::kMillisecond)->Iterations(5);
