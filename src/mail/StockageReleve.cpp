#include "mail/StockageReleve.h"

#include "core/BaseDonnees.h"
#include "core/ConnexionDuFil.h"
#include "core/Logs.h"
#include "core/TraceProcessus.h"
#include "mail/FichiersPop3.h"
#include "mail/StockageMessages.h"
#include "platform/courrier/MessageRecu.h"

#include <QElapsedTimer>
#include <map>
#include <optional>
#include <vector>

namespace {
const QString kLieu = QStringLiteral("LireMails");

// The database file of one of the run's threads: opened on the window's
// thread before the first message is handed over, so that the connection is
// there from the run's first message on whatever another workstation does
// meanwhile; then made that thread's connection, with its settings, on the
// thread itself.
class AccesDuFil {
 public:
  AccesDuFil(QString fichierBase, ReglagesStockage reglages)
      : m_fichierBase(std::move(fichierBase)), m_reglages(std::move(reglages)) {}

  void OuvrirFichier() {
    ErreurBase erreur;
    m_base = Base::Ouvrir(m_fichierBase, ModeOuverture::LectureEcriture, &erreur);
    if (!m_base)
      Logs::LogErreur(kLieu, erreur.code, QStringLiteral("Base non ouverte pour le relevé : ") + erreur.description);
  }

  void Ouvrir() {
    if (!m_base) return;
    m_connexion = std::make_unique<ConnexionDuFil>(m_base);
    m_reglagesDuFil = std::make_unique<ReglagesDuFil>(m_reglages);
  }

  void Fermer() {
    m_reglagesDuFil.reset();
    m_connexion.reset();
    if (m_base) m_base->Fermer();
    m_base.reset();
  }

  Base* Connexion() const { return m_base.get(); }

 private:
  const QString m_fichierBase;
  const ReglagesStockage m_reglages;
  std::shared_ptr<Base> m_base;
  std::unique_ptr<ConnexionDuFil> m_connexion;
  std::unique_ptr<ReglagesDuFil> m_reglagesDuFil;
};

}  // namespace

// Lives on the store's thread: everything below runs there only.
class StockageReleve::Travail : public QObject {
 public:
  Travail(StockageReleve& stockage, QString fichierBase, QString fichierUidl, QStringList identifiants,
          ReglagesStockage reglages)
      : m_stockage(stockage),
        m_acces(std::move(fichierBase), std::move(reglages)),
        m_fichierUidl(std::move(fichierUidl)),
        m_identifiants(std::move(identifiants)) {}

  void OuvrirFichier() { m_acces.OuvrirFichier(); }
  void Ouvrir() { m_acces.Ouvrir(); }

  void Fermer() {
    EnregistrerLot();
    m_acces.Fermer();
  }

  // A message the preparing thread has read and classed (nothing when it is
  // not to be stored); octets: the size of its bytes.
  // Serves the requests in the order they were made (their numbers): a
  // message prepared sooner than the one before it waits for it.
  void Servir(quint64 numero, std::function<void(Travail&)> requete) {
    m_enSuspens.emplace(numero, std::move(requete));
    while (!m_enSuspens.empty() && m_enSuspens.begin()->first == m_prochain) {
      const std::function<void(Travail&)> suivante = std::move(m_enSuspens.begin()->second);
      m_enSuspens.erase(m_enSuspens.begin());
      ++m_prochain;
      suivante(*this);
    }
  }

  void Ajouter(qsizetype position, std::optional<MessageAStocker> pret, qint64 octets, const QString& etape) {
    // The trace steps follow the order of the messages.
    if (!etape.isEmpty()) TraceProcessus::AjouterEtape(etape);
    // No connection of its own, or a database another workstation holds:
    // the message is read again next time.
    if (!m_acces.Connexion() || !BaseUtilisable()) {
      ARelire(position);
      return;
    }
    if (pret) {
      if (m_lot.empty()) m_debutLot.start();
      m_octetsLot += octets;
      m_lot.push_back({position, std::move(*pret)});
    }
    if (qsizetype(m_lot.size()) >= kMessagesParLot || m_octetsLot >= kOctetsParLot ||
        (!m_lot.empty() && m_debutLot.hasExpired(kDureeLotMs)))
      EnregistrerLot();
  }

  void ARelire(qsizetype position) {
    if (m_premierARelire < 0 || position < m_premierARelire) m_premierARelire = position;
  }

  void TropAncien(qsizetype position) {
    // The file's first line is where the next run starts: the newer
    // messages read before this one are saved first, and a message to read
    // again keeps the file as it is.
    EnregistrerLot();
    if (m_premierARelire < 0) FichiersPop3::AjouterEnTete(m_fichierUidl, m_identifiants.value(position));
  }

  void Finir(qsizetype fin) {
    EnregistrerLot();
    if (fin >= 0) EcrireIdentifiantsLus(fin);
  }

 private:
  // Whether the database answers a read now. Asked here, in the messages'
  // order and between two batches, so it never waits for this thread's own
  // commits; a workstation holding the file makes it fail once the busy
  // timeout has run out.
  bool BaseUtilisable() {
    Enregistrements essai = m_acces.Connexion()->OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Messages WHERE 0"));
    return !essai.Erreur().EstErreur();
  }

  // The messages prepared since the last batch, written in one transaction:
  // a disk sync for the batch, not one per message. Refused, the whole batch
  // is read again by the next run.
  void EnregistrerLot() {
    if (m_lot.empty()) return;
    std::vector<MessageAStocker> messages;
    messages.reserve(m_lot.size());
    for (MessageEnAttente& m : m_lot) messages.push_back(std::move(m.message));
    const qsizetype derniere = m_lot.back().position;
    if (EnregistrerMessages(messages)) {
      // What is saved is named in the file at once: a run stopped dead later
      // on (a crash, the machine off) neither loses nor reads again what it
      // has stored.
      EcrireIdentifiantsLus(derniere + 1);
    } else {
      for (const MessageEnAttente& m : m_lot)
        Logs::LogErreur(kLieu, 1, QStringLiteral("Message non enregistré, relu au prochain relevé : ") +
                                      m_identifiants.value(m.position));
      ARelire(m_lot.front().position);
    }
    m_lot.clear();
    m_octetsLot = 0;
    Q_EMIT m_stockage.LotEnregistre(derniere);
  }

  // The identifiers of the positions before fin, newest first; those at and
  // after a message that must be read again stay out of the file, so the
  // next run starts at that message.
  void EcrireIdentifiantsLus(qsizetype fin) {
    if (m_premierARelire >= 0) fin = qMin(fin, m_premierARelire);
    fin = qMin(fin, m_identifiants.size());
    QStringList lignes;
    lignes.reserve(fin);
    for (qsizetype i = fin - 1; i >= 0; --i) lignes << m_identifiants.at(i);
    FichiersPop3::EcrireUidl(m_fichierUidl, lignes);
  }

  StockageReleve& m_stockage;
  std::map<quint64, std::function<void(Travail&)>> m_enSuspens;
  quint64 m_prochain = 0;
  AccesDuFil m_acces;
  const QString m_fichierUidl;
  const QStringList m_identifiants;

  struct MessageEnAttente {
    qsizetype position;
    MessageAStocker message;
  };
  std::vector<MessageEnAttente> m_lot;
  qint64 m_octetsLot = 0;
  QElapsedTimer m_debutLot;
  // The first position skipped for a reason that goes away: the next run
  // starts there.
  qsizetype m_premierARelire = -1;
};

// Lives on the preparing thread: reads and classes each message with a
// connection of its own (the known senders), while the store's thread writes
// the batches before.
class StockageReleve::Preparation : public QObject {
 public:
  Preparation(QString fichierBase, ReglagesStockage reglages)
      : m_acces(std::move(fichierBase), std::move(reglages)) {}

  void OuvrirFichier() { m_acces.OuvrirFichier(); }
  void Ouvrir() { m_acces.Ouvrir(); }
  void Fermer() { m_acces.Fermer(); }
  bool Ouverte() const { return m_acces.Connexion() != nullptr; }

  std::optional<MessageAStocker> Preparer(const QByteArray& octets, const QString& uidl, qint32 taille,
                                          QString& etape) {
    MessageRecu message = MessageRecu::DepuisOctets(octets);
    message.DefinirUidl(uidl);
    // The MIME text is at least as long as the bytes: it is made only for a
    // short message.
    if (message.Brut().size() <= 100 && message.TexteMime().size() <= 100) return std::nullopt;
    return PreparerMessage(message, QString(), taille, &etape);
  }

 private:
  AccesDuFil m_acces;
};

StockageReleve::StockageReleve(const QString& fichierBase, const QString& fichierUidl, const QStringList& identifiants,
                               QObject* parent)
    : QObject(parent) {
  const ReglagesStockage reglages = ReglagesStockage::DesParametres();
  m_travail = new Travail(*this, fichierBase, fichierUidl, identifiants, reglages);
  m_travail->OuvrirFichier();
  m_fil.setObjectName(QStringLiteral("StockageReleve"));
  m_travail->moveToThread(&m_fil);
  m_fil.start();
  for (int i = 0; i < kFilsPreparation; ++i) {
    m_preparations[i] = new Preparation(fichierBase, reglages);
    m_preparations[i]->OuvrirFichier();
    m_filsPreparation[i].setObjectName(QStringLiteral("PreparationReleve"));
    m_preparations[i]->moveToThread(&m_filsPreparation[i]);
    m_filsPreparation[i].start();
    QMetaObject::invokeMethod(m_preparations[i], [preparation = m_preparations[i]] { preparation->Ouvrir(); },
                              Qt::QueuedConnection);
  }
  Demander([](Travail& travail) { travail.Ouvrir(); });
}

// Each thread stops at its last request, once it has served every earlier
// one; the preparing threads first, as the store serves what they hand on.
StockageReleve::~StockageReleve() {
  for (Preparation* preparation : m_preparations)
    QMetaObject::invokeMethod(
        preparation,
        [preparation] {
          preparation->Fermer();
          QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
  Demander([](Travail& travail) {
    travail.Fermer();
    QThread::currentThread()->quit();
  });
  for (QThread& fil : m_filsPreparation) fil.wait();
  m_fil.wait();
  for (Preparation* preparation : m_preparations) delete preparation;
  delete m_travail;
}

// The store serves the requests in the order they are made, whichever thread
// hands them on.
void StockageReleve::Demander(std::function<void(Travail&)> requete) {
  const quint64 numero = m_numero++;
  QMetaObject::invokeMethod(
      m_travail, [travail = m_travail, numero, requete = std::move(requete)] { travail->Servir(numero, requete); },
      Qt::QueuedConnection);
}

// The messages are read and classed by the preparing threads in turn, then
// stored in their order.
void StockageReleve::Remettre(qsizetype position, const QByteArray& octets, const QString& uidl, qint32 taille) {
  m_enAttente += octets.size();
  const quint64 numero = m_numero++;
  Preparation* preparation = m_preparations[m_tour++ % kFilsPreparation];
  QMetaObject::invokeMethod(
      preparation,
      [this, preparation, numero, position, octets, uidl, taille] {
        std::optional<MessageAStocker> pret;
        QString etape;
        const bool ouverte = preparation->Ouverte();
        if (ouverte) pret = preparation->Preparer(octets, uidl, taille, etape);
        const qint64 nombreOctets = octets.size();
        auto stocker = [this, position, ouverte, pret = std::move(pret), nombreOctets, etape](Travail& travail) {
          if (ouverte)
            travail.Ajouter(position, pret, nombreOctets, etape);
          else
            travail.ARelire(position);
          m_enAttente -= nombreOctets;
          Q_EMIT Traite();
        };
        QMetaObject::invokeMethod(
            m_travail,
            [travail = m_travail, numero, stocker = std::move(stocker)] { travail->Servir(numero, stocker); },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void StockageReleve::ARelire(qsizetype position) {
  Demander([position](Travail& travail) { travail.ARelire(position); });
}

void StockageReleve::TropAncien(qsizetype position) {
  Demander([position](Travail& travail) { travail.TropAncien(position); });
}

void StockageReleve::Finir(qsizetype fin) {
  Demander([this, fin](Travail& travail) {
    travail.Finir(fin);
    Q_EMIT Fini();
  });
}

void StockageReleve::Attendre() {
  for (Preparation* preparation : m_preparations)
    QMetaObject::invokeMethod(preparation, [] {}, Qt::BlockingQueuedConnection);
  QMetaObject::invokeMethod(m_travail, [] {}, Qt::BlockingQueuedConnection);
}
