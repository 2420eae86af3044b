#pragma once

#include <QString>

class DbError;

// What the user reads about a database error. The data layer throws DbError with the server's
// own text (often the client library's English, "Can't connect to server on ..."); wherever
// such an error is shown, this is the one place that says in Turkish what happened and what to
// do. The server's text goes behind the box's details button and into the error log.
struct VtHataMetni {
    QString baslik; // the Turkish sentence of the box: what happened, what to do
    QString ayrinti; // the server's full text (and its error number), for the details and the log
};

VtHataMetni vtHataMetni(const DbError &e);

// As vtHataMetni(), and the error is written to the error log (hatakaydi.h) on the way. A box
// that names its own action first ("Yedekleme yapılamadı") passes it as onMetin: it heads the
// headline, on a line of its own, in the box and in the log alike.
VtHataMetni vtHataKaydet(const DbError &e, const QString &onMetin = QString());

// The server cannot be reached or the link to it was lost: nothing reached the database, and
// nothing will until the server answers again. Client codes 2002, 2003, 2005, 2006, 2013 and
// 2055; for an error without a code, a failure to open the connection.
bool baglantiHatasi(int nativeCode);
bool baglantiHatasi(const DbError &e);

// The servers the connection settings name, as the connection failure shows them
// ("127.0.0.1:3306", "10.0.0.5:3306, 10.0.0.6:3307"); empty when there is no data module.
QString vtSunucuAdresi();
