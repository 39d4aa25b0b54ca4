#pragma once
// The store of one POP3 run, on threads of its own, each with its own
// database connection: the window's thread hands over each downloaded
// message and goes on with the next download, while two threads read and
// class the messages in turn and a third stores them, in their order, in
// batches (kMessagesParLot messages, kOctetsParLot bytes, or the
// oldest waiting kDureeLotMs), one write transaction per batch and nothing
// held between batches. After each batch the file of identifiers read names
// what is stored, so a run stopped dead neither loses nor reads again a
// message. The requests are served in the order they are made.

#include "mail/ReglagesStockage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class StockageReleve : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMessagesParLot = 50;
  static constexpr qint64 kOctetsParLot = 16 * 1024 * 1024;
  static constexpr qint64 kDureeLotMs = 1000;

  // fichierUidl: the file of identifiers read; identifiants: the server's,
  // by position. The settings are taken now, on the window's thread.
  StockageReleve(const QString& fichierBase, const QString& fichierUidl, const QStringList& identifiants,
                 QObject* parent = nullptr);
  // Stores what was handed over and stops the thread (waits for it).
  ~StockageReleve() override;

  // The message at position, as the server sent it; taille is the size the
  // server announced.
  void Remettre(qsizetype position, const QByteArray& octets, const QString& uidl, qint32 taille);
  // The message at position was skipped for a reason that goes away (the
  // database busy): the next run starts there again.
  void ARelire(qsizetype position);
  // The message at position is older than the run looks back: what waits is
  // stored, then its identifier goes on top of the file (unless a message
  // must be read again), where the next run starts.
  void TropAncien(qsizetype position);
  // Stores what waits and, when fin >= 0, names in the file the positions
  // before fin; then Fini.
  void Finir(qsizetype fin);
  // Returns once every request made so far has been served (the batch that
  // is not yet due keeps waiting).
  void Attendre();

  // Bytes handed over and not yet read; the run waits above a bound.
  qint64 OctetsEnAttente() const { return m_enAttente.load(); }

 Q_SIGNALS:
  // A message handed over has been read (stored or waiting in its batch).
  void Traite();
  // A batch has been written; dernierePosition is its last message's.
  void LotEnregistre(qsizetype dernierePosition);
  void Fini();

 private:
  class Travail;
  class Preparation;
  void Demander(std::function<void(Travail&)> requete);

  // Reading and classing a message costs more than storing it: two threads
  // share it.
  static constexpr int kFilsPreparation = 2;

  QThread m_fil;
  QThread m_filsPreparation[kFilsPreparation];
  Travail* m_travail = nullptr;
  Preparation* m_preparations[kFilsPreparation] = {};
  // Window's thread: the number of the next request, the next preparing
  // thread.
  quint64 m_numero = 0;
  unsigned m_tour = 0;
  std::atomic<qint64> m_enAttente{0};
};
