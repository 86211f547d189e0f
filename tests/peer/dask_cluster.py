# SPDX-License-Identifier: GPL-3.0-or-later
"""A real Dask cluster for the peer tests of tools/dask/cie_dask.py: a
`dask scheduler` and a `dask worker` of two processes on 127.0.0.1, started
in a folder of their own."""
import json
import os
import subprocess
import sys
import time

import dask.distributed


def start_cluster(folder):
    """Returns the scheduler's address and the processes (for stop)."""
    os.makedirs(folder)
    info = os.path.join(folder, "scheduler.json")
    log = open(os.path.join(folder, "cluster.log"), "w", encoding="utf-8")
    quiet = {"cwd": folder, "stdout": log, "stderr": log}
    scheduler = subprocess.Popen(["dask", "scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard",
                                  "--scheduler-file", info], **quiet)
    worker = subprocess.Popen(["dask", "worker", "--scheduler-file", info, "--host", "127.0.0.1", "--nworkers", "2",
                               "--nthreads", "1", "--no-dashboard", "--local-directory", folder], **quiet)
    address = None
    for _ in range(600):
        if os.path.exists(info):
            try:
                with open(info, encoding="utf-8") as f:
                    address = json.load(f)["address"]
            except (ValueError, KeyError):
                pass
        if address or scheduler.poll() is not None:
            break
        time.sleep(0.1)
    if not address:
        stop(scheduler, worker)
        sys.exit("FAIL: dask scheduler did not start")
    with dask.distributed.Client(address, timeout=60) as client:
        client.wait_for_workers(2, timeout=60)
    return address, (scheduler, worker)


def stop(*processes):
    for p in processes:
        p.terminate()
    for p in processes:
        try:
            p.wait(timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
