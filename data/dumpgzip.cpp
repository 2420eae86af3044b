/*
 * Wraps an already open device in a zlib stream with gzip framing. Writes deflate through one
 * reusable chunk buffer straight to the inner device; reads pull chunks from the inner device and
 * inflate into the caller's buffer. Stream keeps the zlib state out of the header, and its ready
 * flag records whether inflateEnd or deflateEnd is still owed.
 */
#include "dumpgzip.h"

#include <zlib.h>

namespace
{
const int Chunk = 256 * 1024;
const int GzipWindow = 15 + 16; // zlib's window with a gzip header and trailer
}

struct GzipDevice::Stream {
    z_stream z {};
    bool inflating = false;
    bool ready = false;
};

GzipDevice::GzipDevice(QIODevice *inner)
    : m_z(std::make_unique<Stream>())
    , m_inner(inner)
{
}

GzipDevice::~GzipDevice()
{
    if (isOpen())
        close();
}

bool GzipDevice::startsWithGzip(QIODevice &device)
{
    const QByteArray head = device.peek(2);
    return head.size() == 2 && quint8(head.at(0)) == 0x1f && quint8(head.at(1)) == 0x8b;
}

bool GzipDevice::open(OpenMode mode)
{
    // One direction only: ReadWrite, or an inner device that is missing or closed, refuses to
    // open.
    if ((mode & ReadWrite) == ReadWrite || !m_inner || !m_inner->isOpen())
        return false;
    m_z->z = z_stream {};
    m_z->inflating = mode & ReadOnly;
    const int rc = m_z->inflating
        ? inflateInit2(&m_z->z, GzipWindow)
        : deflateInit2(&m_z->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindow, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK)
        return false;
    m_z->ready = true;
    m_buffer.resize(Chunk);
    m_compressed = 0;
    m_streamEnd = m_failed = m_finished = false;
    // Reading stays buffered so that readLine() inflates in chunks, not byte by byte.
    return QIODevice::open(m_z->inflating ? mode : mode | Unbuffered);
}

void GzipDevice::fail(const QString &why)
{
    m_failed = true;
    setErrorString(why);
}

// Deflates into the chunk buffer and hands each filled part to the inner device. It loops while
// the buffer came back full, since zlib may hold more output, and under Z_FINISH until
// Z_STREAM_END, so the whole trailer is written.
bool GzipDevice::deflateSome(int flush)
{
    int rc = Z_OK;
    do {
        m_z->z.next_out = reinterpret_cast<Bytef *>(m_buffer.data());
        m_z->z.avail_out = uInt(m_buffer.size());
        rc = deflate(&m_z->z, flush);
        if (rc == Z_STREAM_ERROR) {
            fail(QStringLiteral("Compression failed"));
            return false;
        }
        // With the 256 KiB buffer and 1000 bytes left in avail_out, n is 261144 bytes to write.
        const qint64 n = m_buffer.size() - qint64(m_z->z.avail_out);
        if (n > 0) {
            if (m_inner->write(m_buffer.constData(), n) != n) {
                fail(m_inner->errorString());
                return false;
            }
            m_compressed += n;
        }
    } while (m_z->z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    return true;
}

qint64 GzipDevice::writeData(const char *data, qint64 size)
{
    if (m_failed || m_finished)
        return -1;
    qint64 left = size;
    while (left > 0) {
        // avail_in is an unsigned int, so input is fed in parts of at most 2^30 bytes; a 3 GiB
        // write takes three passes.
        const uInt part = uInt(qMin<qint64>(left, 1 << 30));
        m_z->z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_z->z.avail_in = part;
        if (!deflateSome(Z_NO_FLUSH))
            return -1;
        data += part;
        left -= part;
    }
    return size;
}

bool GzipDevice::finish()
{
    if (m_z->inflating || m_finished)
        return !m_failed;
    m_z->z.next_in = nullptr;
    m_z->z.avail_in = 0;
    const bool ok = deflateSome(Z_FINISH);
    m_finished = true;
    return ok;
}

qint64 GzipDevice::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    qint64 produced = 0;
    while (produced < maxSize) {
        if (m_z->z.avail_in == 0) {
            const qint64 n = m_inner->read(m_buffer.data(), m_buffer.size());
            if (n < 0) {
                fail(m_inner->errorString());
                return -1;
            }
            if (n == 0) {
                // Running out of input is fine only right after a member's end; otherwise the file
                // was cut short.
                if (!m_streamEnd)
                    fail(QStringLiteral("The compressed file ends before its end (cut off)"));
                break;
            }
            m_compressed += n;
            m_z->z.next_in = reinterpret_cast<Bytef *>(m_buffer.data());
            m_z->z.avail_in = uInt(n);
        }
        if (m_streamEnd) {
            // Another gzip member follows, as `cat a.gz b.gz` makes.
            if (inflateReset(&m_z->z) != Z_OK) {
                fail(QStringLiteral("Decompression failed"));
                return -1;
            }
            m_streamEnd = false;
        }
        m_z->z.next_out = reinterpret_cast<Bytef *>(data + produced);
        m_z->z.avail_out = uInt(qMin<qint64>(maxSize - produced, 1 << 30));
        const uInt before = m_z->z.avail_out;
        const int rc = inflate(&m_z->z, Z_NO_FLUSH);
        produced += before - m_z->z.avail_out;
        // Looping on reads more input; if the inner device still has bytes, they are treated as
        // another member and the stream is reset for it.
        if (rc == Z_STREAM_END) {
            m_streamEnd = true;
            continue;
        }
        // Z_BUF_ERROR only means no progress on this pass; any other code is damage. Bytes already
        // inflated are still returned, and the next call gives -1.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            fail(QStringLiteral("The compressed file is damaged (%1)")
                     .arg(QString::fromLatin1(m_z->z.msg ? m_z->z.msg : "zlib")));
            return produced > 0 ? produced : -1;
        }
    }
    if (m_failed && produced == 0)
        return -1;
    return produced;
}

bool GzipDevice::atEnd() const
{
    // At the end only when QIODevice's own buffer is drained and either a failure stopped reading
    // or the last member ended with no input left.
    return QIODevice::bytesAvailable() == 0
        && (m_failed || (m_streamEnd && m_z->z.avail_in == 0 && m_inner->atEnd()));
}

void GzipDevice::close()
{
    // Ends a write stream before zlib's state is freed, so the trailer reaches the inner device.
    if (!m_z->inflating)
        finish();
    if (m_z->ready) {
        if (m_z->inflating)
            inflateEnd(&m_z->z);
        else
            deflateEnd(&m_z->z);
        m_z->ready = false;
    }
    QIODevice::close();
}
