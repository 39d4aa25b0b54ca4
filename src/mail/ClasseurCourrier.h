#pragma once
// The filing of received mail: every stored message not yet filed is read
// for what it is (a delivery failure, a receipt, a call notice, an ordinary
// mail), written into the journal of its sender's company, turned into
// contacts and prospects for unknown senders, its attachments saved in the
// company folder, and marked filed with a short result text. The processes
// of the received-mail trigger then run for the recent messages.
//
// Several workstations' background instances file the same table: each
// message is claimed (MajBase 0 to -1) in the write transaction that holds
// all its writes, so it is filed once, whoever gets it first.

#include "mail/CreateurProspects.h"

#include <QList>
#include <QString>
#include <QStringList>

class ClasseurCourrier {
 public:
  // Files every unfiled row and runs the queued triggers.
  void MAJbaseCourrier();

  // The domain removed from a known source's text before it is read (the
  // relay addresses of a job board).
  static inline const QString kSuffixeRelais = QStringLiteral("@indeedemail.com");

  // The look-ups of the filing (EXPLAIN QUERY PLAN).
  static QStringList Recherches();

 private:
  struct Declencheur {
    qint64 numSoc = 0;
    qint64 numContact = 0;
    QString sujet;
  };

  // Files one message in its own transaction; false when another instance
  // had it or the transaction could not be written.
  bool Classer(Base& base, const MessageAClasser& message);
  void Traiter(Base& base, const MessageAClasser& message, ClassementEnCours& c);
  void Retour(Base& base, const MessageAClasser& message, ClassementEnCours& c);
  static bool SourceConnue(const MessageAClasser& message);
  void AvisAppel(Base& base, const MessageAClasser& message, ClassementEnCours& c);
  void Rapprocher(Base& base, const MessageAClasser& message, ClassementEnCours& c);
  void EnregistrerPiecesJointes(const MessageAClasser& message, const ClassementEnCours& c);
  bool Clore(Base& base, const MessageAClasser& message, const ClassementEnCours& c);

  QList<Declencheur> m_declencheurs;
};
