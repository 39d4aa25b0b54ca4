#pragma once
// What the relay's answer to a poll says: nothing pending, the relay's own
// "online" or "wakeup" word, or a phone's request with its user, the week
// it names and the request text the dispatcher serves.

#include <QDate>
#include <QString>

namespace remote {

struct ReponseRelais {
  enum class Genre {
    Inactive,  // "" or "empty"
    EnLigne,   // "online" in the relay's part of the reply: nothing is posted
    Reveil,    // "wakeup" there: poll every second for a while
    Requete,
    DateIllisible,  // a calendar request whose date is no date: the tick fails
  };
  Genre genre = Genre::Inactive;
  QString utilisateur;  // the user the request is served for
  QDate dateRequete;    // the week of a calendar request, else today
  QString requete;      // the text handed to the dispatcher
};

// Reads the reply of dnlservread.php as the poll tick does.
ReponseRelais LireReponseRelais(const QString& reponse, const QDate& aujourdhui);

}  // namespace remote
