"""A local server for the built page, on 127.0.0.1, for the tests in any browser and the benchmark: the
server scripts/web.sh runs, with the compressed forms and their Content-Encoding."""
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts'))
import web_server  # noqa: E402


def serve(directory):
    """Serves directory on 127.0.0.1 on a free port; returns the server and its address."""
    server = web_server.server(directory)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f'http://127.0.0.1:{server.server_address[1]}/'
